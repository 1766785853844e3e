#!/usr/bin/env bash
# Figures of the real binary that a benchmark inside the process cannot give: start-up of
# `taman --headless` to its first drawn frame (and exit), its peak memory, and the CPU and peak
# memory of the window left idle on the home scene under Xvfb.
#   bash bench/frontend/measure_window.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
taman="$build/src/taman"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'quit\n' > "$work/quit.script"
printf 'wait 3\nquit\n' > "$work/home.script"

python3 - "$taman" "$work/quit.script" <<'PY'
import subprocess, sys, time
runs = []
for _ in range(20):
    t = time.perf_counter()
    subprocess.run([sys.argv[1], "--headless", "--script", sys.argv[2]], check=True,
                   stdout=subprocess.DEVNULL)
    runs.append(time.perf_counter() - t)
runs.sort()
print(f"start-up to first frame and exit: median {runs[10]*1000:.1f} ms, "
      f"slowest {runs[-1]*1000:.1f} ms (20 runs)")
PY
/usr/bin/time -o "$work/mem" -f "headless peak memory: %M KB" "$taman" --headless \
  --script "$work/home.script" > /dev/null
cat "$work/mem"

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run not found: window figures skipped"
  exit 0
fi
cat > "$work/idle.sh" <<SH
#!/usr/bin/env bash
XDG_DATA_HOME="$work/data" "$taman" > "$work/window.log" 2>&1 &
pid=\$!
sleep 4   # the preloader hands over to home after 1.5 s
read -r -a a < /proc/\$pid/stat
sleep 10
read -r -a b < /proc/\$pid/stat
ticks=\$(( (\${b[13]} + \${b[14]}) - (\${a[13]} + \${a[14]}) ))
hz=\$(getconf CLK_TCK)
awk -v t=\$ticks -v hz=\$hz 'BEGIN { printf "idle window CPU: %.2f %% of a core (%d ticks over 10 s)\\n", t * 100 / hz / 10, t }'
grep VmHWM /proc/\$pid/status | sed 's/VmHWM:/window peak memory:/'
kill -TERM \$pid
wait \$pid
SH
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/idle.sh"
