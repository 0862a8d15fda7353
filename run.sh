#!/usr/bin/env bash
# Installs the dependencies, makes a release build and starts the main program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
if [[ -x "$build/tavistrel/tavistrel" ]]; then
    exec "$build/tavistrel/tavistrel" "$@"
fi
echo "The main program tavistrel is not built yet; running the self-check of the base library instead."
cd "$build"
exec ctest --output-on-failure -j "$(nproc)"
