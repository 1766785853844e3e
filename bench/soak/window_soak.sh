#!/usr/bin/env bash
# Soak in the real window: under Xvfb at 1280x720 in full screen, xdotool taps every activity
# tile of home in turn, leaves each after a few seconds with the back key, and goes round again
# for SECONDS of wall time; the window's resident memory is sampled every STEP seconds into a
# CSV (seconds,rss_mb). This is the app as a child uses it: every frame drawn at 60 Hz.
#   bench/soak/window_soak.sh TAMAN_BINARY SECONDS [STEP] [OUT.csv]
# TAMAN_SOAK_ARGS replaces --fullscreen (a build without that option runs in a window).
set -euo pipefail
taman=${1:?taman binary}
seconds=${2:?seconds}
step=${3:-30}
out=${4:-window-soak-rss.csv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Home's prompt panels would stand over the tiles every few visits; thresholds out of reach keep
# them away.
python3 "$(dirname "$0")/quiet_prefs.py" "$work/prefs.db"
cat > "$work/drive.sh" <<SH
#!/usr/bin/env bash
set -u
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy "$taman" \${TAMAN_SOAK_ARGS:---fullscreen} --prefs "$work/prefs.db" \
  > "$work/log.txt" 2>&1 &
pid=\$!
sleep 4
# Tile centres of home's 5-column grid, as fractions of a 16:9 window (measured at 1280x720).
win=\$(xdotool search --sync --onlyvisible --pid \$pid | head -n 1)
eval "\$(xdotool getwindowgeometry --shell \$win)"
xs=(); ys=()
for f in 0.1234 0.3109 0.4992 0.6875 0.8758; do xs+=(\$(awk -v f=\$f -v x=\$X -v w=\$WIDTH 'BEGIN {printf "%d", x + f * w}')); done
for f in 0.3028 0.4806 0.6583 0.8361; do ys+=(\$(awk -v f=\$f -v y=\$Y -v h=\$HEIGHT 'BEGIN {printf "%d", y + f * h}')); done
echo "seconds,rss_mb" > "$out"
start=\$(date +%s); next=0
while kill -0 \$pid 2>/dev/null; do
  for tile in \$(seq 0 17); do
    x=\${xs[\$((tile % 5))]}; y=\${ys[\$((tile / 5))]}
    xdotool mousemove \$x \$y click 1; sleep 4
    xdotool key Escape; sleep 1.5
    now=\$(( \$(date +%s) - start ))
    if [ \$now -ge \$next ]; then
      echo "\$now,\$(( \$(awk '/VmRSS/ {print \$2}' /proc/\$pid/status) / 1024 ))" >> "$out"
      next=\$(( next + $step ))
    fi
    [ \$now -ge $seconds ] && break 2
  done
done
kill -TERM \$pid 2>/dev/null; wait \$pid
SH
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/drive.sh"
grep -c "scene '" "$work/log.txt" | sed 's/^/scenes shown: /' >&2
awk -F, 'NR > 1 { if ($2 > peak) peak = $2; last = $2; n++ } END {
  printf "window soak: %d samples, last %d MB, peak %d MB\n", n, last, peak }' "$out"
