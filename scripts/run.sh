#!/usr/bin/env bash
# Sets up a fresh machine, builds and starts Taman in a window. Arguments go to the app, e.g.
#   scripts/run.sh --headless --script tests/e2e/app/start.script
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh > /dev/null
exec build/src/taman "$@"
