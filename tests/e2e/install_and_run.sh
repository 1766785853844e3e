#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the binary, its assets and generated sounds, the desktop
# entry and the icon land in the standard places, and the installed binary runs from anywhere on
# the assets of its own prefix (not the source tree it was built from).
#   install_and_run.sh BUILD_DIR WORK_DIR START_SCRIPT
set -euo pipefail
build=$1
work=$2
script=$3
rm -rf "$work" && mkdir -p "$work/elsewhere"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
fail() { echo "install_and_run: $*"; exit 1; }
for f in bin/taman share/applications/taman.desktop share/icons/hicolor/scalable/apps/taman.svg \
         share/taman/assets/scenes/scenes.json share/taman/assets/scenes/home.json \
         share/taman/generated/audio/music/taman_loop.wav; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
grep -q '^Exec=taman' "$prefix/share/applications/taman.desktop" || fail "the desktop entry does not start taman"
cd "$work/elsewhere"
"$prefix/bin/taman" --headless --script "$script" > run.log 2>&1 || { cat run.log; fail "the installed app failed its script"; }
# Without its own scene list the installed binary must fail: it never falls back on the sources.
rm "$prefix/share/taman/assets/scenes/scenes.json"
if "$prefix/bin/taman" --headless --script "$script" > norun.log 2>&1; then
  fail "the installed app ran without its own assets"
fi
echo "install_and_run: installed layout complete; runs on its own assets"
