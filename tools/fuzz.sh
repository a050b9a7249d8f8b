#!/usr/bin/env bash
# tools/fuzz.sh TARGET SECONDS: builds the target in the fuzz preset, merges the checked-in and the generated seeds
# into a working corpus, runs the libFuzzer target for SECONDS with leak detection on, and says what it found.
# TARGET "all" runs every target at once (under nice), each for SECONDS. An input that runs longer than 10 s
# (FUZZ_TIMEOUT; scaled in "all" by the targets each core runs) is a timeout.
# Outputs under build-fuzz/runs/TARGET/: corpus/ (the working corpus), findings/ (crashes, leaks, timeouts,
# out-of-memory inputs), log.txt (libFuzzer's output).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh TARGET|all SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2

cd "$here"
if [ -z "${FUZZ_BUILT:-}" ]; then
  source tools/setup.sh
  robots_setup
  echo "building the fuzz targets…"
  cmake --preset fuzz >/dev/null
  # One target builds only what it links and the seeds it reads.
  only=()
  [ "$target" = all ] || only=(--target "$target")
  cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-4}" "${only[@]}" >/dev/null
fi

build=$here/build-fuzz
if [ "$target" = all ]; then
  # libFuzzer's time limit on one input is wall-clock time: with more targets than cores, each runs on a share
  # of a core, so the limit grows by that factor (an input that needs 10 s of a whole core still times out).
  programs=("$build"/bin/FZ_*)
  cores=$(nproc)
  share=$(((${#programs[@]} + cores - 1) / cores))
  export FUZZ_TIMEOUT=$((10 * share))
  pids=()
  for program in "${programs[@]}"; do
    FUZZ_BUILT=1 nice -n 19 "$0" "$(basename "$program")" "$seconds" &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  exit $status
fi

# Each input allocates a few dozen small blocks: the default 256 MB quarantine hands every one fresh pages,
# and page faults then take most of a run. 16 MB still holds everything freed while many inputs run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

program=$build/bin/$target
[ -x "$program" ] || { echo "no fuzz target $target (see fuzz/FZ_*.cpp)" >&2; exit 2; }
run=$build/runs/$target
mkdir -p "$run/corpus" "$run/findings"
echo "$target: merging the corpus and the seeds…"
seeds=()
for folder in "$here/fuzz/corpus/$target" "$build/fuzz/corpus/$target"; do
  [ -d "$folder" ] && seeds+=("$folder")
done
# The working corpus and the seeds are merged to their minimum, every feature kept once: inputs that add
# nothing would cost each run's start and the fuzzer's bookkeeping of rare features all through it.
# A seed that crashes is kept in findings/ like any other finding, never in the current folder.
merged=$run/corpus.merged
rm -rf "$merged"
mkdir -p "$merged"
if FZ_QUIET=1 "$program" -merge=1 -detect_leaks=1 -artifact_prefix="$run/findings/" "$merged" "$run/corpus" \
  "${seeds[@]}" >"$run/merge.txt" 2>&1 && [ -n "$(ls -A "$merged")" ]; then
  rm -rf "$run/corpus"
  mv "$merged" "$run/corpus"
else
  rm -rf "$merged"
fi

echo "$target: fuzzing for $seconds s…"
# Leaks are checked after every input that allocated; a run stops at its first finding, which is kept in
# findings/. The engine's debug output is dropped, libFuzzer's reports are not.
set +e
FZ_QUIET=1 "$program" "$run/corpus" \
  -max_total_time="$seconds" -detect_leaks=1 -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$run/findings/" >"$run/log.txt" 2>&1
status=$?
set -e

execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log.txt" | tail -1)
rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$run/log.txt" | tail -1)
coverage=$(grep -o 'cov: [0-9]*' "$run/log.txt" | tail -1 | cut -d' ' -f2)
features=$(grep -o 'ft: [0-9]*' "$run/log.txt" | tail -1 | cut -d' ' -f2)
crashes=$(find "$run/findings" -name 'crash-*' | wc -l)
leaks=$(find "$run/findings" -name 'leak-*' | wc -l)
timeouts=$(find "$run/findings" -name 'timeout-*' | wc -l)
ooms=$(find "$run/findings" -name 'oom-*' | wc -l)
echo "$target: ${execs:-0} inputs in $seconds s, coverage ${coverage:-0} edges (${features:-0} features)," \
  "peak ${rss:-?} MB; crashes $crashes, leaks $leaks, timeouts $timeouts, out of memory $ooms (exit $status)"
[ "$status" -eq 0 ] && [ $((crashes + leaks + timeouts + ooms)) -eq 0 ]
