#!/usr/bin/env bash
# Clip memory against the amount of content: peak RSS of the headless app in every scene, and of
# a tour of every activity from home, once with the shipped words and once with TIMES as many.
# The extra words are the shipped ones under new names (kuda, kudaz, kudazz, ...), each with its
# own clips and picture (hard links to the shipped files), and the decks rewritten by taman-decks,
# so a scene names TIMES as many clips and pictures, as a bigger word table would make it.
#   bash bench/clip_memory.sh [BUILD_DIR] [TIMES] [SCENE...]
# BUILD_DIR must hold src/taman, tools/decks/taman-decks and the generated narration; TAMAN_BIN
# names another binary to measure (an older build, for a before-and-after figure); KEEP=1 leaves
# the trees in place (their folder is printed) to look into them with a heap profiler.
set -euo pipefail
build=$(realpath "${1:-build}")
times=${2:-10}
shift $(( $# > 2 ? 2 : $# ))
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
taman=$(realpath "${TAMAN_BIN:-$build/src/taman}")
decks="$build/tools/decks/taman-decks"
for f in "$taman" "$decks"; do [ -x "$f" ] || { echo "missing $f" >&2; exit 2; }; done
# Inside the build folder so the copies can be hard links to the generated clips.
work=$(mktemp -d "$build/clip-memory.XXXXXX")
if [ -n "${KEEP:-}" ]; then echo "trees in $work"; else trap 'rm -rf "$work"' EXIT; fi

# One installed-looking tree per word count: bin/taman finds ../share/taman/{assets,generated}.
make_tree() {  # make_tree DIR COPIES
  local dir=$1 copies=$2
  mkdir -p "$dir/bin" "$dir/share/taman"
  ln "$taman" "$dir/bin/taman" 2>/dev/null || cp "$taman" "$dir/bin/taman"
  cp -r "$repo/assets" "$dir/share/taman/assets"
  cp -rl "$build/generated" "$dir/share/taman/generated"
  python3 - "$dir/share/taman" "$copies" <<'PY'
import os, sys
share, copies = sys.argv[1], int(sys.argv[2])
kata = os.path.join(share, "assets", "content", "kata.tsv")
lines = open(kata, encoding="utf-8").read().split("\n")
header = None
rows, out = [], []
for line in lines:
    out.append(line)
    if not line or line.startswith("#"):
        continue
    cells = line.split("\t")
    if header is None:
        header = cells
        continue
    rows.append(dict(zip(header, cells)))
narration = os.path.join(share, "generated", "audio", "narration")
voices = sorted(os.listdir(narration))
words = os.path.join(share, "assets", "pictures", "words")

def link(src, dst):
    if os.path.exists(src) and not os.path.exists(dst):
        os.link(src, dst)

added = []
for k in range(1, copies):
    tail = "z" * k
    for r in rows:
        n = dict(r)
        # A doubled word (rama-rama) stays doubled: each half gets the tail.
        halves = r["rumi"].split("-")
        n["rumi"] = "-".join(h + tail for h in halves)
        n["id"] = n["rumi"].replace("-", "_").replace(" ", "_")
        syl = r["syllables"].split("-")
        ends = {len(syl) - 1} if len(halves) == 1 else {len(syl) // 2 - 1, len(syl) - 1}
        n["syllables"] = "-".join(x + tail if i in ends else x for i, x in enumerate(syl))
        added.append("\t".join(n[h] for h in header))
        for v in voices:
            d = os.path.join(narration, v)
            link(os.path.join(d, "kata_" + r["id"] + ".wav"), os.path.join(d, "kata_" + n["id"] + ".wav"))
            for i in ends:
                link(os.path.join(d, "suku_" + syl[i] + ".wav"),
                     os.path.join(d, "suku_" + syl[i] + tail + ".wav"))
        link(os.path.join(words, r["rumi"] + ".svg"), os.path.join(words, n["rumi"] + ".svg"))
while out and out[-1] == "":
    out.pop()
open(kata, "w", encoding="utf-8").write("\n".join(out + added) + "\n")
print(f"{len(rows) * copies} words")
PY
  # taman-decks takes the tree as a repository: it names the clips after tools/narration's voices.
  mkdir -p "$dir/share/taman/tools/narration"
  cp "$repo/tools/narration/voices.tsv" "$dir/share/taman/tools/narration/"
  "$decks" "$dir/share/taman" > /dev/null
}

scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <(python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["scenes"]))' \
    "$repo/assets/scenes/scenes.json")
fi
python3 "$here/soak/quiet_prefs.py" "$work/prefs.db"
# In a scene: its first card or round (narration included), drawn.
printf 'wait 4\nscreenshot %s/shot.png\nquit\n' "$work" > "$work/scene.script"
# The tour: every activity from home, as bench/soak/soak.sh opens them.
tiles=(HurufRumi HurufJawi Hijaiyah Nombor Warna Perkataan SiapaSaya PadanWarna HurufKecil HurufBesar
       Padankan PadankanJawi PadankanHuruf SeretLepas KumpulHuruf Mewarna Menulis Kedai)
{
  echo "wait 2"
  for t in "${tiles[@]}"; do
    printf 'tap Canvas/Activities/%s\nwait 4\nscreenshot %s/shot.png\nkey back\nwait 1\n' "$t" "$work"
  done
  echo quit
} > "$work/tour.script"

peak() {  # peak TREE ARGS... : the run's peak RSS in MB
  local tree=$1; shift
  cp "$work/prefs.db" "$work/run-prefs.db"
  if ! XDG_DATA_HOME=$work/data /usr/bin/time -o "$work/mem" -f "%M" "$tree/bin/taman" --headless \
      --seed 1 --prefs "$work/run-prefs.db" --data "$work/data" --size 1280x720 "$@" \
      > "$work/log.txt" 2>&1; then
    echo "fail"
    return
  fi
  awk '{ printf "%.1f", $1 / 1024 }' "$work/mem"
}

echo "building the word trees (1x and ${times}x)"
make_tree "$work/x1" 1
make_tree "$work/xn" "$times"

printf '%-22s %10s %10s %8s\n' "scene" "1x MB" "${times}x MB" "ratio"
row() {  # row LABEL ARGS...
  local label=$1; shift
  local a b
  a=$(peak "$work/x1" "$@")
  b=$(peak "$work/xn" "$@")
  local r="-"
  if [ "$a" != fail ] && [ "$b" != fail ]; then r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }'); fi
  printf '%-22s %10s %10s %8s\n' "$label" "$a" "$b" "$r"
}
for s in "${scenes[@]}"; do
  row "$s" --scene "$s" --script "$work/scene.script"
done
row "tour of activities" --scene home --script "$work/tour.script"
