#!/usr/bin/env bash
# Fuzzes the load pipeline and the reading of protected files with libFuzzer, then measures the
# line and branch coverage that the fuzz corpus reaches in container/, model/ and tree/.
#
# Usage:
#   scripts/fuzz-campaign.sh [--small MIN] [--large MIN] [--protected MIN] [--jobs N]
#                            [--no-coverage]
#       the long campaign: the load fuzzer on inputs of up to 4 KB for --small minutes (default
#       240) and of up to 1 MB for --large minutes (default 60), the protected-file fuzzer for
#       --protected minutes (default 60), each with N worker processes (default 2; the run at
#       large inputs uses one), then the coverage report.
#   scripts/fuzz-campaign.sh --quick SECONDS
#       the short run of the test command: two thirds of the time on the load fuzzer, one third
#       on the protected-file fuzzer, no coverage report.
#
# Everything it writes stays under build/: build/fuzz (the instrumented build, seeds, corpora,
# logs, findings) and build/coverage. Seeds come from the fixture builder and from cut-down
# copies of the real files in ../shared/corpus when that folder exists. Runs with the lowest
# CPU priority. Ends with "fuzzing: N executions in Ts, M findings in K runs" and exits non-zero
# on a finding.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

small_min=240
large_min=60
protected_min=60
jobs=2
quick=
coverage=1
while (($#)); do
    case $1 in
        --small) small_min=$2; shift 2 ;;
        --large) large_min=$2; shift 2 ;;
        --protected) protected_min=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --no-coverage) coverage=0; shift ;;
        --quick) quick=$2; coverage=0; shift 2 ;;
        *) echo "usage: see the head of $0" >&2; exit 2 ;;
    esac
done

fuzz=$repo/build/fuzz
mkdir -p "$fuzz"
corpus_dir=$repo/../shared/corpus

echo "== building the fuzz targets (clang, libFuzzer, every library instrumented)"
cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DRAMULET_BUILD_FUZZER=ON \
    -DRAMULET_BUILD_TESTS=OFF >"$fuzz.configure.log" 2>&1 || { cat "$fuzz.configure.log"; exit 1; }
nice cmake --build "$fuzz" -j2 --target load_fuzzer protected_fuzzer ramulet-fuzz-seeds \
    >"$fuzz.build.log" 2>&1 || { tail -n 40 "$fuzz.build.log"; exit 1; }

mkdir -p "$fuzz/findings" "$fuzz/corpus/load" "$fuzz/corpus/load-large" "$fuzz/corpus/protected"
"$fuzz/fuzz/ramulet-fuzz-seeds" "$fuzz/seeds/load" "$fuzz/seeds/protected" "$corpus_dir"
if [[ -z $quick ]]; then
    # Real files of up to 1 MB as they are, for the run at large inputs.
    "$fuzz/fuzz/ramulet-fuzz-seeds" "$fuzz/seeds/load-large" "$fuzz/seeds/protected" \
        "$corpus_dir" 1048576 >/dev/null
fi

executions=0
findings=0
runs_done=0
# run NAME TARGET SECONDS MAX_LEN WORKERS CORPUS SEEDS
run() {
    local name=$1 target=$2 seconds=$3 max_len=$4 workers=$5 corpus=$6 seeds=$7
    local log=$fuzz/$name.log
    echo "== $name: $target for ${seconds}s, inputs up to $max_len bytes, $workers worker(s)"
    local rc=0
    runs_done=$((runs_done + 1))
    # With several workers libFuzzer forks them and merges what they find; a crash, a hang or
    # running out of memory in any of them still ends the run as a finding.
    local fork=()
    if ((workers > 1)); then
        fork=(-fork="$workers" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
    fi
    # No single allocation over 256 MB for any input, a hang is an input that takes 10 s.
    # Allocation stacks are not recorded (a quarter of the time); a finding replays with them.
    ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0} nice -n 19 "$fuzz/fuzz/$target" \
        "${fork[@]}" -max_total_time="$seconds" -max_len="$max_len" \
        -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$fuzz/findings/$name-" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
    # Executions: the final statistics of one process, or the last status line of the workers.
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)/\1/p' "$log" | tail -n 1)
    if ((workers > 1)); then
        runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)
    fi
    executions=$((executions + ${runs:-0}))
    echo "      ${runs:-0} executions"
    grep -E '^INFO: Loaded 1 modules' "$log" | head -n 1 | sed 's/^/      /'
    if ((rc != 0)); then
        findings=$((findings + 1))
        grep -E 'ERROR:|runtime error|check failed|SUMMARY' "$log" | head -n 10
        echo "   FINDING: input saved under $fuzz/findings/ (log $log)"
    fi
}

started=$(date +%s)
if [[ -n $quick ]]; then
    run quick-load load_fuzzer $((quick * 2 / 3)) 4096 1 "$fuzz/corpus/load" "$fuzz/seeds/load"
    run quick-protected protected_fuzzer $((quick / 3)) 4096 1 "$fuzz/corpus/protected" \
        "$fuzz/seeds/protected"
else
    run load-small load_fuzzer $((small_min * 60)) 4096 "$jobs" "$fuzz/corpus/load" \
        "$fuzz/seeds/load"
    run load-large load_fuzzer $((large_min * 60)) 1048576 1 "$fuzz/corpus/load-large" \
        "$fuzz/seeds/load-large"
    run protected protected_fuzzer $((protected_min * 60)) 65536 "$jobs" \
        "$fuzz/corpus/protected" "$fuzz/seeds/protected"
fi
finished=$(date +%s)

if ((coverage)); then
    "$repo/scripts/fuzz-coverage.sh"
fi

echo "fuzzing: $executions executions in $((finished - started))s, $findings findings in $runs_done runs"
((findings == 0))
