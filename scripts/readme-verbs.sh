#!/usr/bin/env bash
# Writes the script commands as `taman --script-verbs` lists them (the verb table in
# src/frontend/ScriptVerbs.cpp) into the README's "Scripts" section, in place of the list there.
# usage: scripts/readme-verbs.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build}/src/taman"
list=$(mktemp)
out=$(mktemp)
trap 'rm -f "$list" "$out"' EXIT
"$exe" --script-verbs > "$list"
# The list is the first fenced block after the section's heading.
awk -v list="$list" '
  state == 0 && /^## Scripts$/ { state = 1 }
  state == 1 && /^```$/ { print; while ((getline line < list) > 0) print line; state = 2; next }
  state == 2 && /^```$/ { state = 3 }
  state == 2 { next }
  { print }
  END { if (state != 3) { print "readme-verbs: no list found under ## Scripts" > "/dev/stderr"; exit 1 } }
' README.md > "$out"
cat "$out" > README.md
