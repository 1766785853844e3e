#!/usr/bin/env bash
# Figures of the real binary that a benchmark inside the process cannot give, each beside a bare
# SDL window (bare_window.cpp, the floor) measured in the same run, so a busy machine shows in
# both: start-up from exec to the first frame on the screen (RUNS interleaved runs, medians; home
# both cold, with an empty cache folder each run, and warm, with the rasters one earlier run kept), the
# memory of each program, and the CPU each uses while left alone for 10 s (all side by side under
# one Xvfb; IDLE_SECONDS sets how long): home, the letter game, a colouring page and the bare
# window, each started once for 10 s before (cold) so the measured start is warm. Also the start-up of
# `taman --headless` to its first drawn frame (and exit) and its peak memory.
# With TAMAN_BEFORE set to another binary (an older build), its start-up (home and the preloader)
# and idle CPU are measured in the same run, beside the others. Every program gets its own data
# and cache folders.
#   bash bench/frontend/measure_window.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
taman=$(realpath "$build/src/taman")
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
print(f"headless start-up to first frame and exit: median {runs[10]*1000:.1f} ms, "
      f"slowest {runs[-1]*1000:.1f} ms (20 runs)")
PY
/usr/bin/time -o "$work/mem" -f "headless peak memory: %M KB" "$taman" --headless \
  --script "$work/home.script" > /dev/null
cat "$work/mem"

if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run not found: window figures skipped"
  exit 0
fi
c++ -O2 "$here/bare_window.cpp" $(pkg-config --cflags --libs sdl2) -o "$work/bare_window"
python3 "$here/../soak/quiet_prefs.py" "$work/prefs.db"

cat > "$work/window.py" <<'PY'
import os, shutil, statistics, subprocess, sys, time
taman, bare, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
before = sys.argv[5] if len(sys.argv) > 5 else ""

def start(cmd, name, cache=None):
    data = os.path.join(work, name)
    os.makedirs(data, exist_ok=True)
    prefs = os.path.join(data, "prefs.db")
    if not os.path.exists(prefs):
        shutil.copy(os.path.join(work, "prefs.db"), prefs)
    # Never the user's own cache: the window keeps its first frame's rasters there.
    env = dict(os.environ, XDG_DATA_HOME=data, XDG_CACHE_HOME=cache or os.path.join(data, "cache"))
    full = cmd if cmd[0] == bare else cmd + ["--prefs", prefs]
    # Line-buffered, so the line that says the first frame is shown arrives as it is written.
    return subprocess.Popen(["stdbuf", "-oL"] + full, stdout=subprocess.PIPE, text=True, env=env)

def first_frame(cmd, name, cache=None):
    t = time.perf_counter()
    p = start(cmd, name, cache)
    for line in p.stdout:
        if "first frame shown" in line:
            break
    took = time.perf_counter() - t
    p.terminate()
    p.wait()
    return took

def ticks(pid):
    # Nanoseconds on a CPU, summed over the threads (the clock ticks of /proc/PID/stat count
    # only whole hundredths of a second, 0.1 % of a core over 10 s).
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that just ended
    return total

def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1]) // 1024
    return 0

# (command, cold): a cold start has an empty cache folder, a warm one the folder an earlier start
# of the same program filled.
programs = {
    "bare SDL window": ([bare], False),
    "taman --scene home, warm": ([taman, "--scene", "home"], False),
    "taman --scene home, cold": ([taman, "--scene", "home"], True),
    "taman (preloader first)": ([taman], False),
}
if before:
    programs.update({
        "before: --scene home, warm": ([before, "--scene", "home"], False),
        "before: --scene home, cold": ([before, "--scene", "home"], True),
        "before: preloader first": ([before], False),
    })
folders = {name: f"start-{i}" for i, name in enumerate(programs)}
for name, (cmd, cold) in programs.items():
    if not cold:  # primes the cache folder the warm starts find
        first_frame(cmd, folders[name])
times = {k: [] for k in programs}
for run in range(runs):  # interleaved, so the machine's noise falls on all alike
    for name, (cmd, cold) in programs.items():
        time.sleep(0.3)  # without a pause, a figure depended on which program ran just before
        cache = os.path.join(work, folders[name], f"cold-cache-{run}") if cold else None
        times[name].append(first_frame(cmd, folders[name], cache))
        if cache:
            shutil.rmtree(cache, ignore_errors=True)
floor = statistics.median(times["bare SDL window"])
print(f"exec to first frame shown (median of {runs} interleaved runs):")
for name, t in times.items():
    m = statistics.median(t)
    print(f"  {name:28s} {m*1000:6.1f} ms  ({m/floor:.2f}x the bare window)")

idle = {
    "bare SDL window": [bare],
    "home": [taman, "--scene", "home"],
    "letter game (kumpul huruf)": [taman, "--scene", "kumpul huruf"],
    "colouring page (buku mewarna)": [taman, "--scene", "buku mewarna"],
}
if before:
    idle.update({
        "before: home": [before, "--scene", "home"],
        "before: letter game": [before, "--scene", "kumpul huruf"],
        "before: colouring page": [before, "--scene", "buku mewarna"],
    })
# A first start of each, cold (an empty cache folder), keeps what its first seconds drew; the
# measured starts that follow find it, as every start after a child's first does.
primers = {name: start(cmd, "idle-" + str(i)) for i, (name, cmd) in enumerate(idle.items())}
time.sleep(6)
cold_rss = {name: status(p.pid, "VmRSS") for name, p in primers.items()}
time.sleep(4)
for p in primers.values():
    p.terminate()
    p.wait()
procs = {name: start(cmd, "idle-" + str(i)) for i, (name, cmd) in enumerate(idle.items())}
for p in procs.values():  # drained, so a full pipe never blocks a program
    os.set_blocking(p.stdout.fileno(), False)
time.sleep(4)
before = {name: ticks(p.pid) for name, p in procs.items()}
t0 = time.perf_counter()
for _ in range(int(os.environ.get("IDLE_SECONDS", "10"))):
    time.sleep(1)
    for p in procs.values():
        try:
            p.stdout.read()
        except (BlockingIOError, TypeError):
            pass
span = time.perf_counter() - t0
print(f"idle CPU over {span:.1f} s, all side by side (% of one core), and memory, warm (the "
      f"second start, {span + 4:.0f} s in; RSS of the first, cold start 6 s in):")
for name, p in procs.items():
    used = (ticks(p.pid) - before[name]) / 1e9 / span * 100
    print(f"  {name:30s} {used:5.2f} %   RSS {status(p.pid, 'VmRSS'):4d} MB, "
          f"peak {status(p.pid, 'VmHWM'):4d} MB, cold RSS {cold_rss[name]:4d} MB")
for p in procs.values():
    p.terminate()
    p.wait()
PY
xvfb-run -a -s "-screen 0 1920x1080x24" python3 "$work/window.py" "$taman" "$work/bare_window" \
  "$work" "$runs" "${TAMAN_BEFORE:-}"
