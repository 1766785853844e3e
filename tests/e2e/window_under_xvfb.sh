#!/usr/bin/env bash
# The real window under Xvfb: the preloader, then home, with music reaching the sound device
# (SDL's disk driver writes what the device plays to a file), and a clean exit on SIGTERM.
#   window_under_xvfb.sh TAMAN_BINARY WORK_DIR
set -euo pipefail
taman=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
cat > "$work/run.sh" <<SH
#!/usr/bin/env bash
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  "$taman" > "$work/stdout.txt" 2> "$work/stderr.txt" &
pid=\$!
sleep 4   # the preloader hands over to home after its delay
kill -TERM \$pid
wait \$pid
echo "exit \$?" > "$work/exit.txt"
SH
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh"
fail() { echo "window_under_xvfb: $*"; cat "$work/stdout.txt" "$work/stderr.txt"; exit 1; }
grep -qx "exit 0" "$work/exit.txt" || fail "the app did not end cleanly on SIGTERM: $(cat "$work/exit.txt")"
grep -qx "log: scene 'preloader'" "$work/stdout.txt" || fail "the preloader was not shown"
grep -qx "log: scene 'home'" "$work/stdout.txt" || fail "home was not shown"
[ -s "$work/sound.raw" ] || fail "nothing reached the sound device"
bytes=$(stat -c %s "$work/sound.raw")
if cmp -s -n "$bytes" "$work/sound.raw" /dev/zero; then fail "the sound device got only silence"; fi
echo "window_under_xvfb: preloader, home, $bytes bytes of sound, clean exit"
