#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs every test. With --sanitize the suite runs under
# AddressSanitizer and UndefinedBehaviorSanitizer. Either build allows no compiler warning.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export TAMAN_WERROR=ON
dir=$(bash scripts/build.sh "$@" | tail -n 1)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
