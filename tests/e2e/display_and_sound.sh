#!/usr/bin/env bash
# Starting where nothing can be seen or heard: with no display the app refuses with one line and
# exit 1 (unless SDL's offscreen driver was asked for, which then runs); with no sound card it
# runs silent with one log line, and none of ALSA's own complaints reach the terminal.
#   display_and_sound.sh TAMAN_BINARY WORK_DIR
set -euo pipefail
taman=$1
work=$2
rm -rf "$work" && mkdir -p "$work/runtime"
fail() { echo "display_and_sound: $*"; for f in "$work"/*.out "$work"/*.err; do echo "== $f"; cat "$f"; done; exit 1; }
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime"
           XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache")

rc=0
timeout 20 "${nodisplay[@]}" "$taman" > "$work/nodisplay.out" 2> "$work/nodisplay.err" || rc=$?
[ "$rc" = 1 ] || fail "no display: exit $rc, expected 1"
[ "$(cat "$work/nodisplay.err")" = "taman: no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless" ] ||
  fail "no display: stderr should be the one line saying so"
[ ! -s "$work/nodisplay.out" ] || fail "no display: nothing should be printed on stdout"

# The offscreen driver by name: a recording or a test wants it, so the app runs.
"${nodisplay[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$taman" \
  > "$work/offscreen.out" 2> "$work/offscreen.err" &
pid=$!
sleep 3
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "offscreen asked for: exit $rc, expected a clean end"
grep -qx "log: scene 'preloader'" "$work/offscreen.out" || fail "offscreen asked for: the app did not run"

# No sound card: ALSA is pointed at a card that does not exist.
cat > "$work/nosound.sh" <<SH
XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=alsa ALSA_CARD=NoSuchCard "$taman" \
  > "$work/nosound.out" 2> "$work/nosound.err" &
pid=\$!
sleep 3
kill -TERM \$pid
wait \$pid
echo "exit \$?" > "$work/nosound.exit"
SH
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/nosound.sh"
grep -qx "exit 0" "$work/nosound.exit" || fail "no sound card: $(cat "$work/nosound.exit")"
grep -qx "log: scene 'home'" "$work/nosound.out" || fail "no sound card: home was not shown"
[ "$(grep -c '^log: audio: no sound device' "$work/nosound.out")" = 1 ] ||
  fail "no sound card: one log line should say so"
if grep -q "ALSA" "$work/nosound.err"; then fail "no sound card: ALSA's own lines reached the terminal"; fi
echo "display_and_sound: no display refused in one line; offscreen on request runs; no sound card is one line"
