#!/bin/sh
# Image building: the recording engine against xorriso on the same tree.
#   bench/ursa-image.sh [BUILD-DIR] [FILES] [TOTAL-MIB]
# Defaults: build/release, 20000 files, 4096 MiB. Needs about three times TOTAL-MIB free
# in $TMPDIR (the tree and two images). Build first, for example:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/release --target ursa_image_bench
set -eu
build=${1:-build/release}
files=${2:-20000}
total_mib=${3:-4096}
driver="$build/platform/ursa/ursa_image_bench"
engine="$build/platform/ursa/libursa.so"
[ -x "$driver" ] || { echo "no $driver: build the target ursa_image_bench first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/ursa-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# 20,000 files of equal size in 100 folders, from /dev/urandom so nothing compresses.
per_file_kib=$(( total_mib * 1024 / files ))
echo "tree: $files files of $per_file_kib KiB in $work/tree"
python3 - "$work/tree" "$files" "$per_file_kib" <<'PY'
import os, sys
root, files, kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
block = os.urandom(kib * 1024)
for i in range(files):
    folder = os.path.join(root, "dir%03d" % (i % 100))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "file%05d.bin" % i), "wb") as out:
        out.write(block[i % 1024:] + block[:i % 1024])
PY
sync

# Each tool runs twice, alternating, so both read the tree from the same warm cache; the
# image is removed between runs.
for round in 1 2; do
    echo "round $round: xorriso -as mkisofs -J -R:"
    start=$(date +%s.%N)
    xorriso -as mkisofs -quiet -J -R -o "$work/xorriso.iso" "$work/tree" 2>/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v b="$(stat -c %s "$work/xorriso.iso")" \
        'BEGIN { printf "  %.2f s, %.1f MB/s, %.0f bytes\n", e - s, b / 1e6 / (e - s), b }'
    rm -f "$work/xorriso.iso"
    sync

    echo "round $round: engine (populate, lay out, write through the image-file recorder):"
    printf '  '
    "$driver" "$engine" "$work/tree" "$work/engine.iso"
    rm -f "$work/engine.iso"
    sync
done
