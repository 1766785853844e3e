#!/usr/bin/env bash
# Soak: the headless app opens every activity from home again and again, draws each (a screenshot
# renders the frame as a window would) and goes back, for SECONDS of wall time; the resident
# memory is sampled every STEP seconds into a CSV (seconds,rss_mb) and summed up at the end.
#   bench/soak/soak.sh BUILD_DIR SECONDS [STEP] [OUT.csv]
set -euo pipefail
build=${1:?build folder}
seconds=${2:?seconds}
step=${3:-10}
out=${4:-soak-rss.csv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tiles=(HurufRumi HurufJawi Hijaiyah Nombor Warna Perkataan SiapaSaya PadanWarna HurufKecil HurufBesar
       Padankan PadankanJawi PadankanHuruf SeretLepas KumpulHuruf Mewarna Menulis Kedai)
# Enough rounds that the app cannot finish them before the time is up.
{
  echo "wait 2"
  for round in $(seq 1 4000); do
    for t in "${tiles[@]}"; do
      echo "tap Canvas/Activities/$t"
      echo "wait 3"
      echo "screenshot $work/shot.png"
      echo "key back"
      echo "wait 1"
    done
  done
} > "$work/soak.script"
# Home's two prompt panels would come up every few visits and stand over the tiles; thresholds
# out of reach keep them away.
python3 "$(dirname "$0")/quiet_prefs.py" "$work/prefs.db"
XDG_DATA_HOME=$work/data "$build/src/taman" --headless --seed 1 --prefs "$work/prefs.db" \
  --script "$work/soak.script" > "$work/log.txt" 2>&1 &
pid=$!
echo "seconds,rss_mb" > "$out"
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  now=$(( $(date +%s) - start ))
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$now,$(( rss / 1024 ))" >> "$out"
  [ "$now" -ge "$seconds" ] && break
  sleep "$step"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
tail -n 3 "$work/log.txt" >&2
awk -F, 'NR > 1 { if ($2 > peak) peak = $2; last = $2; n++ } END {
  printf "soak: %d samples, last %d MB, peak %d MB\n", n, last, peak }' "$out"
