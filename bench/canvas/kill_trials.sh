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
strokes=${3:-100}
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
    for k in 1 2 3 4 5 6; do echo "move-at $((x + k * 10)) $((y + k % 2 * 4))"; done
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

# When the strokes are finished in a whole run, to spread the kills over them: from the first
# stroke kept to the last, polled from the log.
mkdir -p "$work/calibrate"
XDG_DATA_HOME="$work/calibrate" stdbuf -oL -eL "$app" --headless --scene "buku mewarna" \
  --script "$paint" --size 1280x720 >"$work/calibrate.log" 2>&1 &
pid=$!
start=$(date +%s%N) first_ms="" last_ms=""
while kill -0 "$pid" 2>/dev/null; do
  n=$(grep -c "canvas: stroke .* kept" "$work/calibrate.log")
  now_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  [ -z "$first_ms" ] && [ "$n" -gt 0 ] && first_ms=$now_ms
  [ -z "$last_ms" ] && [ "$n" -ge "$strokes" ] && last_ms=$now_ms
  sleep 0.002
done
wait "$pid"
kept=$(grep -c "canvas: stroke .* kept" "$work/calibrate.log")
first_ms=${first_ms:-150} last_ms=${last_ms:-$((first_ms + 500))}
echo "a whole run: $kept strokes kept, the first at ${first_ms} ms, the last at ${last_ms} ms"
span=$((last_ms - first_ms > 50 ? last_ms - first_ms : 50))

total_finished=0 total_lost=0 bad_trials=0
for ((t = 1; t <= trials; t++)); do
  xdg="$work/t$t"
  mkdir -p "$xdg"
  XDG_DATA_HOME="$xdg" stdbuf -oL -eL "$app" --headless --scene "buku mewarna" \
    --script "$paint" --size 1280x720 >"$xdg/run.log" 2>&1 &
  pid=$!
  # Anywhere from just before the first stroke ends to the last.
  delay_ms=$(( first_ms - 20 + RANDOM % (span + 20) ))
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
