#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UBSan on) into
# build-fuzz/ and runs each for SECONDS (default 60). Every crash, leak or timeout found is copied
# to tests/fuzz/regressions/<target>/, which the ordinary test run replays; the script then fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/install-deps.sh
# The scene target reads the clips an ordinary build generates.
if [ ! -d build/generated/audio ]; then
  cmake -S . -B build -G Ninja >&2
  cmake --build build --target generated_assets -j "$(nproc)" >&2
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAMAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMAN_FUZZ_GENERATED_DIR="$PWD/build/generated" >&2
cmake --build build-fuzz -j "$(nproc)" >&2

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_load script_parse png_decode wav_decode svg_parse page_description)
declare -A dict=([scene_load]=json [script_parse]=script [png_decode]=png [wav_decode]=wav
                 [svg_parse]=svg [page_description]=json)
failed=()
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  crashes=build-fuzz/crashes/$t
  mkdir -p "$corpus" "$crashes"
  # The fuzzer's own corpus grows across runs; the shipped seeds start it.
  while read -r seed; do
    [ -n "$seed" ] || continue
    if [ -d "$seed" ]; then
      find "$seed" -type f \( -name '*.json' -o -name '*.script' -o -name '*.png' -o -name '*.wav' \
        -o -name '*.svg' \) -exec cp -n {} "$corpus/" \;
    elif [ -f "$seed" ]; then
      cp -n "$seed" "$corpus/" || true
    fi
  done < "build-fuzz/fuzz/$t.seeds"
  if [ "$t" = wav_decode ]; then
    find build/generated/audio -name '*.wav' -size -64k | head -n 40 | xargs -r cp -n -t "$corpus/" || true
  fi
  echo "fuzz: $t for ${seconds}s ($(find "$corpus" -type f | wc -l) inputs to start)" >&2
  rc=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -dict="tests/fuzz/dict/${dict[$t]}.dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$corpus" 2> "build-fuzz/$t.log" || rc=$?
  tail -n 12 "build-fuzz/$t.log" >&2
  if [ "$rc" -ne 0 ] || [ -n "$(ls -A "$crashes")" ]; then
    mkdir -p "tests/fuzz/regressions/$t"
    cp -n "$crashes"/* "tests/fuzz/regressions/$t/" 2>/dev/null || true
    echo "fuzz: $t FAILED (exit $rc); inputs copied to tests/fuzz/regressions/$t/, log in build-fuzz/$t.log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each with no failure" >&2
