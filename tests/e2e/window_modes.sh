#!/usr/bin/env bash
# Full screen and window, on an X server with no window manager (the hardest case: nobody resizes
# the window for the app). --fullscreen fills the screen and the layout is the screen's size, and
# the choice is remembered; --windowed with --size opens a window fitted to the desktop; F11
# switches to full screen at the screen's size and back to the same window. Headless, full screen
# is the whole --size.
#   window_modes.sh TAMAN_BINARY WORK_DIR
set -euo pipefail
taman=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "window_modes: $*"; for f in "$work"/*.out "$work"/*.err "$work"/*.geometry; do echo "== $f"; cat "$f"; done; exit 1; }

cat > "$work/run.sh" <<SH
geometry() { xwininfo -root -tree | sed -n 's/.*"Taman": ("taman" "taman")  *\([0-9]*x[0-9]*\)+.*/\1/p' | head -n 1; }
# start NAME ARGS...: runs the app with the shared data folder until stop.
start() {
  name=\$1; shift
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy "$taman" "\$@" > "$work/\$name.out" 2> "$work/\$name.err" &
  pid=\$!
  sleep 3
  geometry >> "$work/\$name.geometry"
}
stop() { kill -TERM \$pid; wait \$pid; echo "exit \$?" >> "$work/\$name.out"; }
start full --fullscreen; stop
start remembered; stop
start window --windowed --size 1920x1080
win=\$(xdotool search --name '^Taman\$' | head -n 1)
xdotool key --window "\$win" F11; sleep 1.5; geometry >> "$work/window.geometry"
xdotool key --window "\$win" F11; sleep 1.5; geometry >> "$work/window.geometry"
stop
SH
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/run.sh"
for run in full remembered window; do
  grep -qx "exit 0" "$work/$run.out" || fail "$run: no clean end"
done
[ "$(cat "$work/full.geometry")" = 1920x1080 ] || fail "--fullscreen: the window does not fill the screen"
grep -qx "log: full screen 1920x1080" "$work/full.out" || fail "--fullscreen: the layout is not the screen's size"
[ "$(cat "$work/remembered.geometry")" = 1920x1080 ] || fail "the next start is not full screen again"
grep -qx "log: full screen 1920x1080" "$work/remembered.out" || fail "the next start's layout is not the screen's"
# 1920x1080 does not fit a 1920x1080 desktop with its frame: the same shape, smaller.
[ "$(tr '\n' ' ' < "$work/window.geometry")" = "1728x972 1920x1080 1728x972 " ] ||
  fail "--windowed, then F11 twice: window sizes $(tr '\n' ' ' < "$work/window.geometry")"
[ "$(grep -E '^log: (window|full screen) ' "$work/window.out" | tr '\n' '|')" = \
  "log: window 1728x972|log: full screen 1920x1080|log: window 1728x972|" ] ||
  fail "--windowed, then F11 twice: layout sizes do not follow the window"

# Headless: full screen at --size, and the choice stored in the preferences named.
cat > "$work/headless.script" <<'SCRIPT'
expect pref "Window Full Screen" 1
screenshot full.png
quit
SCRIPT
(cd "$work" && "$taman" --headless --fullscreen --size 1024x600 --prefs "$work/h.db" \
   --script "$work/headless.script" > headless.out 2>&1) || fail "headless --fullscreen: the script failed"
size=$(od -An -tu1 -j16 -N8 "$work/full.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = 1024x600 ] || fail "headless --fullscreen: the picture is $size, not the --size 1024x600"
echo "window_modes: full screen fills a 1920x1080 screen and is remembered; F11 goes there and back; headless full screen is --size"
