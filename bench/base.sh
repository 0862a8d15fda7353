#!/bin/bash
# Times the base library against the standard tools on the same data, made here, and
# prints ours, the tool and the ratio (ours ÷ tool; above 1 is faster) for each row.
# Each figure is the best of three runs. Usage: bench/base.sh [BUILD_DIR] [ROW...]
# BENCH_SCALE (default 1) multiplies the data sizes; BENCH_DIR picks where data goes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
shift || true
rows=("$@")
bench=$build/bench/base_bench
if [[ ! -x $bench ]]; then
    echo "no $bench: build it first (cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release" \
        "&& cmake --build build/release --target base_bench)" >&2
    exit 1
fi
py=/usr/bin/python3
scale=${BENCH_SCALE:-1}
work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/base-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

wanted() {
    [[ ${#rows[@]} -eq 0 ]] && return 0
    local row
    for row in "${rows[@]}"; do [[ $1 == "$row"* ]] && return 0; done
    return 1
}

# Seconds of one run of a command; its output goes away.
clock() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc
}

# The best of three: the command prints seconds itself (last line) or, with "clock", is timed.
best() {
    local best="" t i
    for i in 1 2 3; do
        [[ -n ${BEFORE:-} ]] && eval "$BEFORE"
        if [[ $1 == clock ]]; then t=$(clock "${@:2}"); else t=$("$@" | tail -1); fi
        if [[ -z $best ]] || (($(echo "$t < $best" | bc))); then best=$t; fi
    done
    echo "$best"
}

printf '%-34s %16s %16s %7s  %s\n' operation ours tool ratio "(tool)"
# row NAME AMOUNT UNIT OURS_SECONDS TOOL_SECONDS TOOL_NAME
row() {
    local ours tool
    ours=$(echo "scale=1; $2 / $4" | bc)
    tool=$(echo "scale=1; $2 / $5" | bc)
    printf '%-34s %11s %-4s %11s %-4s %7s  %s\n' "$1" "$ours" "$3" "$tool" "$3" \
        "$(echo "scale=2; $5 / $4" | bc)" "$6"
}
mb() { echo "scale=3; $(stat -c %s "$1") / 1000000" | bc; }

# --- JSON ------------------------------------------------------------------------------
if wanted json; then
    $py - "$work/lines.json" "$scale" <<'PY'
import json, sys, random
random.seed(7)
n = int(60000 * float(sys.argv[2]))
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    for i in range(n):
        record = {"id": i, "name": "item %d \u00e9t\u00e9 \u2603" % i, "score": random.random() * 1000,
                  "count": random.randint(-10**9, 10**9), "ok": i % 2 == 0, "none": None,
                  "tags": ["alpha", "beta\n\"quoted\"", "gamma"][: i % 4],
                  "nested": {"path": "/srv/data/%d/file.bin" % i, "size": i * 4096, "list": [1, 2.5, -3e10]}}
        out.write(json.dumps(record, ensure_ascii=i % 3 == 0) + "\n")
PY
    size=$(mb "$work/lines.json")
    pyjson() {
        $py - "$1" "$2" <<'PY'
import json, sys, time
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
if sys.argv[2] == 'parse':
    start = time.perf_counter()
    for line in lines:
        json.loads(line)
else:
    values = [json.loads(line) for line in lines]
    start = time.perf_counter()
    for value in values:
        json.dumps(value)
print(time.perf_counter() - start)
PY
    }
    row "JSON parse (${size} MB lines)" "$size" MB/s "$(best "$bench" json-parse "$work/lines.json")" \
        "$(best pyjson "$work/lines.json" parse)" "python3 json.loads"
    row "JSON print" "$size" MB/s "$(best "$bench" json-print "$work/lines.json")" \
        "$(best pyjson "$work/lines.json" print)" "python3 json.dumps"
fi

# --- XML -------------------------------------------------------------------------------
if wanted xml; then
    $py - "$work/doc.xml" "$scale" <<'PY'
import sys
n = int(120000 * float(sys.argv[2]))
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n<catalog>\n')
    for i in range(n):
        out.write('  <item id="%d" name="track %d" kind="audio">\n    <title>Song n\u00b0%d &amp; more</title>\n'
                  '    <length unit="s">%d</length>\n    <path>/music/album %d/track %d.flac</path>\n  </item>\n'
                  % (i, i, i, i * 7 % 600, i // 12, i % 12))
    out.write('</catalog>\n')
PY
    size=$(mb "$work/doc.xml")
    pyxml() { $py -c 'import sys, time, xml.etree.ElementTree as E
s = time.perf_counter(); E.parse(sys.argv[1]); print(time.perf_counter() - s)' "$1"; }
    ours=$(best "$bench" xml-load "$work/doc.xml")
    row "XML load (${size} MB)" "$size" MB/s "$ours" "$(best clock xmllint --noout "$work/doc.xml")" "xmllint --noout"
    row "XML load" "$size" MB/s "$ours" "$(best pyxml "$work/doc.xml")" "python3 xml.etree"
fi

# --- Base64 ----------------------------------------------------------------------------
if wanted base64; then
    count=$(echo "100 * $scale / 1" | bc)
    head -c $((count << 20)) /dev/urandom >"$work/random.bin"
    base64 -w0 "$work/random.bin" >"$work/random.b64"
    size=$(mb "$work/random.bin")
    row "Base64 encode (${size} MB)" "$size" MB/s "$(best "$bench" base64-encode "$work/random.bin" "$work/out.b64")" \
        "$(best clock sh -c "base64 -w0 '$work/random.bin' >'$work/out.b64'")" "base64 -w0"
    row "Base64 decode" "$size" MB/s "$(best "$bench" base64-decode "$work/random.b64" "$work/out.bin")" \
        "$(best clock sh -c "base64 -d '$work/random.b64' >'$work/out.bin'")" "base64 -d"
    rm -f "$work"/random.* "$work"/out.*
fi

# --- Text files ------------------------------------------------------------------------
if wanted text; then
    $py - "$work/text8.txt" "$scale" <<'PY'
import sys, random
random.seed(3)
words = ["disc", "burn", "Fl\u00fcgel", "\u00e9t\u00e9", "\u65e5\u672c", "session", "track", "\U0001F4BF", "image", "verify"]
n = int(100 * 1000 * 1000 * float(sys.argv[2]))
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    done = 0
    while done < n:
        line = " ".join(random.choice(words) for _ in range(random.randint(3, 20))) + "\n"
        out.write(line)
        done += len(line.encode())
PY
    iconv -f UTF-8 -t UTF-16 "$work/text8.txt" >"$work/text16.txt"
    size=$(mb "$work/text8.txt")
    pylines() { $py -c 'import sys, time
s = time.perf_counter()
n = 0
for line in open(sys.argv[1], encoding=sys.argv[2]): n += len(line)
print(time.perf_counter() - s)' "$1" "$2"; }
    row "text UTF-8 whole (${size} MB)" "$size" MB/s "$(best "$bench" text-whole "$work/text8.txt")" \
        "$(best clock wc -m "$work/text8.txt")" "wc -m"
    row "text UTF-8 lines" "$size" MB/s "$(best "$bench" text-lines "$work/text8.txt")" \
        "$(best pylines "$work/text8.txt" utf-8)" "python3 lines"
    size=$(mb "$work/text16.txt")
    row "text UTF-16 whole (${size} MB)" "$size" MB/s "$(best "$bench" text-whole "$work/text16.txt")" \
        "$(best clock iconv -f UTF-16 -t UTF-8 -o /dev/null "$work/text16.txt")" "iconv UTF-16 to UTF-8"
    row "text UTF-16 lines" "$size" MB/s "$(best "$bench" text-lines "$work/text16.txt")" \
        "$(best pylines "$work/text16.txt" utf-16)" "python3 lines"
    rm -f "$work"/text*.txt
fi

# --- Strings ---------------------------------------------------------------------------
if wanted string; then
    $py - "$work/string.txt" "$scale" <<'PY'
import sys, random
random.seed(5)
n = int(50 * 1000 * 1000 * float(sys.argv[2]))
alphabet = "abcdefghij klmnop\n"
chunk = "".join(random.choice(alphabet) for _ in range(1 << 16))
with open(sys.argv[1], 'w') as out:
    for _ in range(n // len(chunk)):
        out.write(chunk)
PY
    size=$(mb "$work/string.txt")
    pystr() { $py -c 'import sys, time
t = open(sys.argv[1]).read()
s = time.perf_counter()
op = sys.argv[2]
if op == "find": t.find("needle-absent")
elif op == "count": t.count("ab")
else: t.replace("ab", "xyz")
print(time.perf_counter() - s)' "$1" "$2"; }
    for op in find count replace; do
        row "string $op (${size} MB)" "$size" MB/s "$(best "$bench" "string-$op" "$work/string.txt")" \
            "$(best pystr "$work/string.txt" $op)" "python3 str.$op"
    done
    rm -f "$work/string.txt"
fi

# --- Tree copy -------------------------------------------------------------------------
if wanted tree; then
    files=$(echo "20000 * $scale / 1" | bc)
    $py - "$work/tree" "$files" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    folder = os.path.join(root, "d%03d" % (i // 200))
    if i % 200 == 0:
        os.makedirs(folder)
    with open(os.path.join(folder, "f%05d.txt" % i), "wb") as out:
        out.write(b"x" * (100 + i % 900))
PY
    BEFORE="rm -rf '$work/copy'"
    row "tree copy ($files files)" "$files" f/s "$(best "$bench" tree-copy "$work/tree" "$work/copy")" \
        "$(best clock cp -r "$work/tree" "$work/copy")" "cp -r"
    BEFORE=
    rm -rf "$work/copy"
fi

# --- ZIP -------------------------------------------------------------------------------
if wanted zip; then
    files=$(echo "20000 * $scale / 1" | bc)
    mkdir -p "$work/flat"
    $py - "$work/flat" "$files" <<'PY'
import os, sys
for i in range(int(sys.argv[2])):
    with open(os.path.join(sys.argv[1], "f%05d.txt" % i), "w") as out:
        out.write(("entry %d of the archive, " % i) * (10 + i % 90))
PY
    (cd "$work/flat" && zip -q -r ../many.zip .)
    rm -rf "$work/flat"
    size=$(mb "$work/many.zip")
    BEFORE="rm -rf '$work/x' && mkdir '$work/x'"
    row "ZIP extract ($files entries, ${size} MB)" "$size" MB/s "$(best "$bench" zip-extract "$work/many.zip" "$work/x")" \
        "$(best clock unzip -q -o "$work/many.zip" -d "$work/x")" "unzip"
    BEFORE=
    rm -rf "$work/x" "$work/many.zip"
fi

# --- Images ----------------------------------------------------------------------------
if wanted png || wanted gif || wanted jpeg; then
    count=$(echo "10 * $scale / 1" | bc)
    [[ $count -lt 1 ]] && count=1
    mkdir -p "$work/img"
    $py - "$work/img" "$count" <<'PY'
import sys, random
from PIL import Image, ImageDraw
random.seed(11)
folder, n = sys.argv[1], int(sys.argv[2])
w = h = 2048
for i in range(n):
    image = Image.radial_gradient("L").resize((w, h)).convert("RGB")
    draw = ImageDraw.Draw(image)
    for _ in range(300):
        x, y = random.randrange(w), random.randrange(h)
        draw.ellipse((x, y, x + random.randrange(20, 300), y + random.randrange(20, 300)),
                     fill=(random.randrange(256), random.randrange(256), random.randrange(256)))
    image.save("%s/i%02d.png" % (folder, i))
    image.save("%s/i%02d.jpg" % (folder, i), quality=90)
    image.quantize(256).save("%s/i%02d.gif" % (folder, i))
PY
    mpx=$(echo "$count * 2048 * 2048 / 1000000" | bc -l)
    pyimg() { $py -c 'import sys, glob, time
from PIL import Image
paths = sorted(glob.glob(sys.argv[1] + "/*" + sys.argv[2]))
s = time.perf_counter()
for p in paths:
    Image.open(p).convert("RGBA")
print(time.perf_counter() - s)' "$1" "$2"; }
    gifs() { for f in "$work"/img/*.gif; do gif2rgb -1 -o "$work/rgb" "$f"; done; }
    wanted png && row "PNG decode ($count x 4 Mpx)" "$mpx" Mpx/s "$(best "$bench" png-decode "$work/img")" \
        "$(best pyimg "$work/img" .png)" "python3 PIL"
    wanted gif && row "GIF decode" "$mpx" Mpx/s "$(best "$bench" gif-decode "$work/img")" \
        "$(best clock gifs)" "gif2rgb"
    wanted jpeg && row "JPEG decode" "$mpx" Mpx/s "$(best "$bench" jpeg-decode "$work/img")" \
        "$(best pyimg "$work/img" .jpg)" "python3 PIL"
    rm -rf "$work/img" "$work/rgb"
fi

# --- Disk stream writes ----------------------------------------------------------------
if wanted disk; then
    count=$(echo "1024 * $scale / 1" | bc)
    size=$(echo "$count * 1048576 / 1000000" | bc -l)
    BEFORE="rm -f '$work/disk.bin'"
    row "disk write 1 MiB blocks ($count MiB)" "$size" MB/s \
        "$(best "$bench" disk-write "$work/disk.bin" $((count << 20)))" \
        "$(best clock dd if=/dev/zero of="$work/disk.bin" bs=1M count="$count")" "dd bs=1M"
    BEFORE=
    rm -f "$work/disk.bin"
fi
