#!/usr/bin/env bash
# Sets up a fresh machine, builds the app (only the app and its generated sounds, not the tests
# and benchmarks) and starts Taman in a window. Arguments go to the app, e.g.
#   scripts/run.sh --fullscreen
#   scripts/run.sh --headless --script tests/e2e/app/start.script
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  echo "run: configuring the build in build/" >&2
  cmake -S . -B build -G Ninja > /dev/null
fi
echo "run: building the app and its narration and sounds in build/ (the first time takes a few minutes)" >&2
cmake --build build --target taman -j "$(nproc)" >&2
echo "run: starting build/src/taman $*" >&2
exec build/src/taman "$@"
