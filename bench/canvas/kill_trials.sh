#!/usr/bin/env bash
# Kill trials of the colouring book: the app paints strokes headless and is killed (SIGKILL) at a
# random moment; a second run opens the page again and quits, and every stroke the first run
# logged as kept must be in the painting, with no temporary file left and a thumbnail not older
# than its painting.
#
#   bench/canvas/kill_trials.sh [TRIALS] [BUILD_FOLDER] [STROKES]
# Prints one line per trial and the totals; exits 1 when any stroke was lost.
set -u
trials=${1:-100}
build=${2:-build-journal}
strokes=${3:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
app="$root/$build/src/taman"
[ -x "$app" ] || { echo "no app at $app" >&2; exit 2; }
work=$(mktemp -d /tmp/taman-kill-trials-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Short strokes on the 1280x720 screen, rows 28 pixels apart in columns 80 apart over the page, as
# fast as quick scribbles: a few frames each, the next one at once.
paint="$work/paint.script"
{
  echo "frames 3"
  for ((i = 0; i < strokes; i++)); do
    y=$((130 + (i % 20) * 28))
    x=$((440 + (i / 20) * 80))
    echo "press-at $x $y"
    for k in 1 2 3; do echo "move-at $((x + k * 20)) $((y + k % 2 * 4))"; done
    echo "release"
    echo "frames 1"
  done
  echo "frames 2"
  echo "quit"
} >"$paint"
printf 'frames 5\nquit\n' >"$work/reopen.script"

run() {  # XDG_FOLDER SCRIPT LOG
  XDG_DATA_HOME="$1" stdbuf -oL -eL "$app" --headless --scene "buku mewarna" --script "$2" \
    --size 1280x720 >"$3" 2>&1
}

# How long a whole run takes, to spread the kills over it.
mkdir -p "$work/calibrate"
start=$(date +%s%N)
run "$work/calibrate" "$paint" "$work/calibrate.log"
full_ms=$(( ($(date +%s%N) - start) / 1000000 ))
kept=$(grep -c "canvas: stroke .* kept" "$work/calibrate.log")
echo "a whole run: ${full_ms} ms, $kept strokes kept"

total_finished=0 total_lost=0 bad_trials=0
for ((t = 1; t <= trials; t++)); do
  xdg="$work/t$t"
  mkdir -p "$xdg"
  XDG_DATA_HOME="$xdg" stdbuf -oL -eL "$app" --headless --scene "buku mewarna" \
    --script "$paint" --size 1280x720 >"$xdg/run.log" 2>&1 &
  pid=$!
  # Anywhere from the first strokes to the last (the app takes about 150 ms to start painting).
  delay_ms=$(( 150 + RANDOM % (full_ms > 350 ? full_ms - 250 : 100) ))
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  run "$xdg" "$work/reopen.script" "$xdg/reopen.log"
  folder="$xdg/taman/paintings"
  result=$(python3 "$here/kill_check.py" "$xdg/run.log" "$folder/kucing.png" "$folder/kucing-thumb.png")
  status=$?
  echo "trial $t: killed at ${delay_ms} ms: $result"
  finished=$(echo "$result" | awk '{print $2}')
  lost=$(echo "$result" | awk '{print $4}')
  total_finished=$((total_finished + ${finished:-0}))
  total_lost=$((total_lost + ${lost:-0}))
  [ $status -eq 0 ] || bad_trials=$((bad_trials + 1))
  rm -rf "$xdg"
done
echo "kills $trials, strokes finished $total_finished, lost $total_lost, trials with a fault $bad_trials"
[ "$bad_trials" -eq 0 ]
