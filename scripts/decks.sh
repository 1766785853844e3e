#!/usr/bin/env bash
# Rewrites the decks of the flash-card, quiz and matching scenes from the tables in
# assets/content/ (after a teacher adds or edits a row). `scripts/decks.sh --check` only reports
# where a scene and its table part; `--scene "siapa saya.json"` takes one scene only. Builds the
# tool into build/ first (BUILD_DIR to use another folder).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja >&2
fi
cmake --build "$dir" --target taman-decks >&2
exec "$dir/tools/decks/taman-decks" "$@" .
