#!/usr/bin/env bash
# Fuzzes each harness for SECONDS with libFuzzer (clang); with no names, every harness.
# Usage: fuzz/run.sh SECONDS [NAME...]
# Findings (crashes, hangs, memory blow-ups) land in fuzz/findings/<name>/; minimise one
# with `build/fuzz/fuzz/fuzz_<name> -minimize_crash=1 -runs=10000 FILE` and keep it in
# fuzz/regressions/<name>/, which the test command replays.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [NAME...]}
shift
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVISTREL_FUZZ=ON >/dev/null
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    mapfile -t names < <(ls fuzz/harnesses/*.cpp | xargs -n1 basename | sed 's/\.cpp$//')
fi
cmake --build "$build" --target "${names[@]/#/fuzz_}"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for name in "${names[@]}"; do
    corpus="$build/corpus/$name"
    findings="fuzz/findings/$name"
    mkdir -p "$corpus" "$findings"
    seeds=()
    while read -r harness folders; do
        [[ "$harness" == "$name" ]] || continue
        for folder in $folders; do seeds+=("$folder"); done
    done < <(grep -v '^#' fuzz/corpus.txt)
    [[ -d "fuzz/regressions/$name" ]] && seeds+=("fuzz/regressions/$name")
    echo "== $name for ${seconds}s"
    # Inputs over a second or over 2 GB of memory are findings too.
    "$build/fuzz/fuzz_$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
        -max_len=131072 -artifact_prefix="$findings/" -print_final_stats=1 || echo "== $name: finding kept in $findings"
done
