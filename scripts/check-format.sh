#!/usr/bin/env bash
# Checks that the C++ files git tracks under src/, tests/, bench/ and tools/ are laid out as
# .clang-format says, with the clang-format Debian installs (scripts/install-deps.sh). Lists each
# file that differs with its count of changed lines and exits 1. With --fix it rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
elif [ $# -gt 0 ]; then
  echo "usage: scripts/check-format.sh [--fix]" >&2
  exit 2
fi
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files -- src tests bench tools | grep -E '\.(cpp|hpp|h)$')
if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
  exit 0
fi
bad=0
lines=0
for f in "${files[@]}"; do
  n=$(clang-format "$f" | diff -U0 "$f" - | tail -n +3 | grep -c '^-' || true)
  if [ "$n" -gt 0 ]; then
    echo "$f: $n lines"
    bad=$((bad + 1))
    lines=$((lines + n))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "check-format: $bad files ($lines lines) are not laid out as .clang-format says;" \
       "scripts/check-format.sh --fix rewrites them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files laid out as .clang-format says"
