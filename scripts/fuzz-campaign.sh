#!/usr/bin/env bash
# Fuzzes the load pipeline, the opening of files, the reading of protected files and the reading
# of order files with libFuzzer, then measures the line and branch coverage that the fuzz corpus reaches in
# container/, model/ and tree/.
#
# Usage:
#   scripts/fuzz-campaign.sh [--minutes MIN] [--small MIN] [--large MIN] [--open MIN]
#                            [--protected MIN] [--order MIN] [--jobs N] [--no-coverage]
#       the long campaign, MIN minutes for every target (default 20, an hour in all) unless a
#       run is given its own: the load fuzzer on inputs of up to 4 KB (--small, three quarters
#       of its share) and of up to 1 MB (--large, the last quarter), the open fuzzer (--open)
#       the protected-file fuzzer (--protected) and the order-file fuzzer (--order, default a
#       quarter of MIN: its inputs are small and fast), each with N worker processes (default 2;
#       the run at large inputs uses one; a run given 0 minutes is left out), then the
#       coverage report.
#   scripts/fuzz-campaign.sh --quick SECONDS
#       the short run of the test command: the four targets one after the other, an equal
#       share of the time each (SECONDS in all), one process each, no coverage report.
#
# Everything it writes stays under build/: build/fuzz (the instrumented build, seeds, corpora,
# logs, findings) and build/coverage. Seeds come from the fixture builder and from cut-down
# copies of the real files in ../shared/corpus when that folder exists. Runs with the lowest
# CPU priority. Prints "fuzzing TARGET: N executions in Ts" for each target, then ends with
# "fuzzing: N executions in Ts, M findings in K runs" and exits non-zero on a finding.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

minutes=20
small_min=
large_min=
open_min=
protected_min=
order_min=
jobs=2
quick=
coverage=1
while (($#)); do
    case $1 in
        --minutes) minutes=$2; shift 2 ;;
        --small) small_min=$2; shift 2 ;;
        --large) large_min=$2; shift 2 ;;
        --open) open_min=$2; shift 2 ;;
        --protected) protected_min=$2; shift 2 ;;
        --order) order_min=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --no-coverage) coverage=0; shift ;;
        --quick) quick=$2; coverage=0; shift 2 ;;
        *) echo "usage: see the head of $0" >&2; exit 2 ;;
    esac
done
# Run lengths in seconds.
small_s=$((minutes * 45))
[[ -n $small_min ]] && small_s=$((small_min * 60))
large_s=$((minutes * 15))
[[ -n $large_min ]] && large_s=$((large_min * 60))
open_s=$((${open_min:-$minutes} * 60))
protected_s=$((${protected_min:-$minutes} * 60))
order_s=$((${order_min:-$((minutes / 4))} * 60))

fuzz=$repo/build/fuzz
mkdir -p "$fuzz"
corpus_dir=$repo/../shared/corpus

echo "== building the fuzz targets (clang, libFuzzer, every library instrumented)"
cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DRAMULET_BUILD_FUZZER=ON \
    -DRAMULET_BUILD_TESTS=OFF >"$fuzz.configure.log" 2>&1 || { cat "$fuzz.configure.log"; exit 1; }
nice cmake --build "$fuzz" -j2 --target load_fuzzer open_fuzzer protected_fuzzer order_file_fuzzer \
    ramulet-fuzz-seeds \
    >"$fuzz.build.log" 2>&1 || { tail -n 40 "$fuzz.build.log"; exit 1; }

mkdir -p "$fuzz/findings" "$fuzz/corpus/load" "$fuzz/corpus/load-large" "$fuzz/corpus/open" \
    "$fuzz/corpus/protected" "$fuzz/corpus/order"
# The order files kept as regressions are the order-file target's seeds.
order_seeds=$repo/fuzz/regressions/order
"$fuzz/fuzz/ramulet-fuzz-seeds" "$fuzz/seeds/load" "$fuzz/seeds/protected" "$corpus_dir"
if [[ -z $quick ]]; then
    # Real files of up to 1 MB as they are, for the run at large inputs.
    "$fuzz/fuzz/ramulet-fuzz-seeds" "$fuzz/seeds/load-large" "$fuzz/seeds/protected" \
        "$corpus_dir" 1048576 >/dev/null
fi

executions=0
findings=0
runs_done=0
declare -A target_runs=() target_seconds=()
targets=()
# run NAME TARGET SECONDS MAX_LEN WORKERS CORPUS SEEDS
run() {
    local name=$1 target=$2 seconds=$3 max_len=$4 workers=$5 corpus=$6 seeds=$7
    # A run given no time is left out: libFuzzer takes a total time of 0 as no limit.
    ((seconds > 0)) || return 0
    echo "== $name: $target for ${seconds}s, inputs up to $max_len bytes, $workers worker(s)"
    runs_done=$((runs_done + 1))
    # Every worker is one libFuzzer process for the whole run: it loads the corpus once and
    # picks up what the others add to the shared corpus folder every 10 s (-reload; listing a
    # corpus of thousands of files every second, the default, took a tenth of the time). A run
    # of one worker has no one to pick up from. No single allocation
    # over 256 MB for any input, a hang is an input that takes 10 s, a leak is a finding.
    # Allocation stacks are not recorded and new memory is not filled (together about a third
    # of the time); a finding replays with both.
    local options=${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0}
    # The protected-file target writes every input to a file in the temporary folder: in memory
    # where the system has such a folder, since rewriting a file on disk thousands of times a
    # second made the run wait for the disk half of its time.
    local tmp=${TMPDIR:-/tmp}
    [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
    local pids=() logs=() w reload=10
    ((workers == 1)) && reload=0
    local started_run
    started_run=$(date +%s)
    for ((w = 1; w <= workers; w++)); do
        local log=$fuzz/$name.log
        ((workers > 1)) && log=$fuzz/$name-$w.log
        logs+=("$log")
        TMPDIR=$tmp ASAN_OPTIONS=$options nice -n 19 "$fuzz/fuzz/$target" \
            -max_total_time="$seconds" -max_len="$max_len" -reload="$reload" \
            -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$fuzz/findings/$name-" "$corpus" "$seeds" >"$log" 2>&1 &
        pids+=($!)
    done
    local rc=0 i runs=0 n
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            rc=1
            grep -E 'ERROR:|runtime error|check failed|SUMMARY' "${logs[$i]}" | head -n 10 || true
        fi
        # Executions: the final statistics of the process, or its last status line when it
        # ended on a finding.
        n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)/\1/p' "${logs[$i]}" | tail -n 1)
        [[ -z $n ]] && n=$(sed -n 's/^#\([0-9]*\)[^0-9].*/\1/p' "${logs[$i]}" | tail -n 1)
        runs=$((runs + ${n:-0}))
    done
    local took=$(($(date +%s) - started_run))
    executions=$((executions + runs))
    [[ -z ${target_runs[$target]:-} ]] && targets+=("$target")
    target_runs[$target]=$((${target_runs[$target]:-0} + runs))
    target_seconds[$target]=$((${target_seconds[$target]:-0} + took))
    echo "      $runs executions in ${took}s"
    grep -E '^INFO: Loaded 1 modules' "${logs[0]}" | head -n 1 | sed 's/^/      /'
    if ((rc != 0)); then
        findings=$((findings + 1))
        echo "   FINDING: input saved under $fuzz/findings/ (logs ${logs[*]})"
    fi
}

started=$(date +%s)
if [[ -n $quick ]]; then
    # SECONDS in all, shared by the four targets; the last takes what the division leaves.
    share=$((quick / 4))
    run quick-load load_fuzzer "$share" 4096 1 "$fuzz/corpus/load" "$fuzz/seeds/load"
    run quick-open open_fuzzer "$share" 4096 1 "$fuzz/corpus/open" "$fuzz/seeds/load"
    run quick-protected protected_fuzzer "$share" 4096 1 "$fuzz/corpus/protected" \
        "$fuzz/seeds/protected"
    run quick-order order_file_fuzzer $((quick - 3 * share)) 4096 1 "$fuzz/corpus/order" \
        "$order_seeds"
else
    run load-small load_fuzzer "$small_s" 4096 "$jobs" "$fuzz/corpus/load" "$fuzz/seeds/load"
    run load-large load_fuzzer "$large_s" 1048576 1 "$fuzz/corpus/load-large" \
        "$fuzz/seeds/load-large"
    run open open_fuzzer "$open_s" 4096 "$jobs" "$fuzz/corpus/open" "$fuzz/seeds/load"
    run protected protected_fuzzer "$protected_s" 65536 "$jobs" "$fuzz/corpus/protected" \
        "$fuzz/seeds/protected"
    run order order_file_fuzzer "$order_s" 4096 "$jobs" "$fuzz/corpus/order" "$order_seeds"
fi
finished=$(date +%s)

for target in "${targets[@]}"; do
    echo "fuzzing $target: ${target_runs[$target]} executions in ${target_seconds[$target]}s"
done

if ((coverage)); then
    "$repo/scripts/fuzz-coverage.sh"
fi

echo "fuzzing: $executions executions in $((finished - started))s, $findings findings in $runs_done runs"
((findings == 0))
