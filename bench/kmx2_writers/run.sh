#!/bin/bash
# Encoding speed of the built-in writers and the resampler against the standard tools that do
# the same job: flac, oggenc, opusenc, ffmpeg (wmav2, WAV) and sox (rate). Builds a release
# copy of the bench program, makes SECONDS of stereo music-like audio with sox and prints the
# best of three wall-clock times per row.
#   bench/kmx2_writers/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-300}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target kmx2_encode_bench >/dev/null
ours="$build/bin/kmx2_encode_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 2 -b 16 -e signed -t raw "$work/in.raw" synth "$seconds" pinknoise vol 0.3 \
    synth "$seconds" sine mix 330-1500 vol 0.5
sox -r 44100 -c 2 -b 16 -e signed -t raw "$work/in.raw" "$work/in.wav"

best() {
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        local t
        t=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

row() {
    printf '%-34s %8s s   %8s s   %s\n' "$1" "$2" "$3" "$4"
}

printf '%-34s %10s   %10s   %s\n' "job ($seconds s of 44.1 kHz stereo)" "ours" "reference" "reference tool"
row "WAV" "$(best "$ours" wav "$work/in.raw" "$work/o.wav")" \
    "$(best ffmpeg -v error -y -f s16le -ar 44100 -ac 2 -i "$work/in.raw" "$work/r.wav")" "ffmpeg"
row "FLAC (LPC 8, partitions 3, 4608)" "$(best "$ours" flac "$work/in.raw" "$work/o.flac")" \
    "$(best flac -s -f -5 -o "$work/r.flac" "$work/in.wav")" "flac -5"
row "Ogg Vorbis quality 1.0" "$(best "$ours" vorbis "$work/in.raw" "$work/o.ogg")" \
    "$(best oggenc -Q -q 10 -o "$work/r.ogg" "$work/in.wav")" "oggenc -q 10"
row "Ogg Opus 128 kbit/s (resampled)" "$(best "$ours" opus "$work/in.raw" "$work/o.opus")" \
    "$(best opusenc --quiet --bitrate 128 --framesize 60 "$work/in.wav" "$work/r.opus")" "opusenc --framesize 60"
row "WMA (wmav2 160 kbit/s)" "$(best "$ours" wma "$work/in.raw" "$work/o.wma")" \
    "$(best ffmpeg -v error -y -f s16le -ar 44100 -ac 2 -i "$work/in.raw" -c:a wmav2 -b:a 160k "$work/r.wma")" \
    "ffmpeg -c:a wmav2"
row "Resample 44.1 -> 48 kHz" "$(best "$ours" resample48 "$work/in.raw" "$work/o.raw")" \
    "$(best sox -r 44100 -c 2 -b 16 -e signed -t raw "$work/in.raw" -t raw "$work/r.raw" rate 48000)" "sox rate"
printf 'FLAC sizes: ours %s bytes, flac -5 %s bytes\n' "$(stat -c %s "$work/o.flac")" "$(stat -c %s "$work/r.flac")"
