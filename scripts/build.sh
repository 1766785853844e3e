#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize). Build output goes to
# stderr; the build folder's name is the one line on stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags+=(-DTAMAN_SANITIZE=ON -DTAMAN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
