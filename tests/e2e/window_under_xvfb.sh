#!/usr/bin/env bash
# The real window under Xvfb: the preloader, then home, with music reaching the sound device
# (SDL's disk driver writes what the device plays to a file), and a clean exit on SIGTERM; then
# the same on a machine with no sound device, which runs silent with one log line.
#   window_under_xvfb.sh TAMAN_BINARY WORK_DIR
set -euo pipefail
taman=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
cat > "$work/run.sh" <<SH
#!/usr/bin/env bash
# Run NAME DRIVER: the app in a window for 4 s (the preloader hands over to home after its delay).
run() {
  XDG_DATA_HOME="$work/data-\$1" XDG_CACHE_HOME="$work/cache-\$1" SDL_AUDIODRIVER=\$2 SDL_DISKAUDIOFILE="$work/sound.raw" \
    "$taman" > "$work/\$1.stdout" 2> "$work/\$1.stderr" &
  pid=\$!
  sleep 4
  kill -TERM \$pid
  wait \$pid
  echo "exit \$?" > "$work/\$1.exit"
}
run sound disk
run silent no-such-driver
SH
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh"
fail() { echo "window_under_xvfb: $*"; cat "$work"/*.stdout "$work"/*.stderr; exit 1; }
for run in sound silent; do
  grep -qx "exit 0" "$work/$run.exit" || fail "$run: no clean end on SIGTERM: $(cat "$work/$run.exit")"
  grep -qx "log: scene 'preloader'" "$work/$run.stdout" || fail "$run: the preloader was not shown"
  grep -qx "log: scene 'home'" "$work/$run.stdout" || fail "$run: home was not shown"
  # The first frame's rasters are kept in the scratch cache folder, not the user's.
  [ -s "$work/cache-$run/taman/start-rasters" ] || fail "$run: no start rasters in the scratch cache"
done
[ "$(grep -c '^log: audio: no sound device' "$work/silent.stdout")" = 1 ] ||
  fail "without a sound device there should be one log line saying so"
[ -s "$work/sound.raw" ] || fail "nothing reached the sound device"
bytes=$(stat -c %s "$work/sound.raw")
if cmp -s -n "$bytes" "$work/sound.raw" /dev/zero; then fail "the sound device got only silence"; fi
echo "window_under_xvfb: preloader, home, $bytes bytes of sound, clean exit"
