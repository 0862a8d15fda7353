#!/usr/bin/env bash
# BGRA to NV12 (BT.601, studio range) of 1920x1080 frames: the wx utilities' conversion
# against ffmpeg's swscale on the same frames, both from memory-resident data.
# Usage: bench/colourconversion.sh [FRAMES]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
frames=${1:-300}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target wxutil_colour_bench >/dev/null
ours=$("$build/wxutil/wxutil_colour_bench" 1920 1080 "$frames")
raw=$(mktemp --suffix=.bgra)
trap 'rm -f "$raw"' EXIT
head -c $((1920 * 1080 * 4)) /dev/urandom >"$raw"
start=$(date +%s.%N)
ffmpeg -loglevel error -stream_loop $((frames - 1)) -f rawvideo -pix_fmt bgra -s 1920x1080 -i "$raw" \
    -pix_fmt nv12 -f null - 
end=$(date +%s.%N)
theirs=$(python3 -c "print($end - $start)")
printf 'BGRA to NV12, %d frames of 1920x1080\n  ours:   %.3f s\n  ffmpeg: %.3f s\n' "$frames" "$ours" "$theirs"
