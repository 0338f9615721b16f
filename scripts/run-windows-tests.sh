#!/usr/bin/env bash
# Builds the Windows test programs for 64 and 32 bits with MinGW-w64 and runs every one of them
# under Wine on a private headless X display. The window tests create real windows and drive
# them with real mouse input, so they need that display.
#
# Usage: scripts/run-windows-tests.sh [--no-build] [gtest arguments...]
# Environment: RAMULET_WIN_BITS ("64 32" by default), RAMULET_TEST_TIMEOUT (seconds per program).
# Exits non-zero when a program fails, cannot be started or times out.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=$repo/build
mkdir -p "$build_root"
bits_list=${RAMULET_WIN_BITS:-64 32}
timeout_s=${RAMULET_TEST_TIMEOUT:-300}

build=1
if [[ ${1:-} == --no-build ]]; then
    build=0
    shift
fi
gtest_args=("$@")

started=$(date +%s)

if ((build)); then
    for bits in $bits_list; do
        dir=$build_root/win$bits
        echo "== building win$bits"
        cmake -S "$repo" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw$bits.cmake" \
            >"$dir.configure.log" 2>&1 || {
            cat "$dir.configure.log"
            exit 1
        }
        cmake --build "$dir" -j2 >"$dir.build.log" 2>&1 || {
            tail -n 60 "$dir.build.log"
            exit 1
        }
    done
fi
built=$(date +%s)

# --- A private X display and Wine prefix, both torn down again on exit -------------------------
# shellcheck source=scripts/wine-session.sh
source "$repo/scripts/wine-session.sh"
start_wine_session "$build_root"
ready=$(date +%s)

# --- Run every test program of every bitness -----------------------------------------------------
total_passed=0
total_failed=0
total_skipped=0
bad_programs=()

for bits in $bits_list; do
    list=$build_root/win$bits/windows_tests.txt
    if [[ ! -f $list ]]; then
        echo "win$bits: no test list at $list" >&2
        bad_programs+=("win$bits (not built)")
        continue
    fi
    while IFS= read -r exe; do
        [[ -n $exe ]] || continue
        name="win$bits/$(basename "$exe" .exe)"
        log=$build_root/win$bits/$(basename "$exe" .exe).log
        t0=$(date +%s.%N)
        rc=0
        if [[ -f $exe ]]; then
            (cd "$(dirname "$exe")" && timeout --kill-after=10 "$timeout_s" \
                wine "$exe" --gtest_color=no "${gtest_args[@]}") >"$log" 2>&1 || rc=$?
            # Now and then Wine cannot start a process at all ("Application could not be
            # started"), with no test run: that program is started once more.
            if [[ $rc -ne 0 ]] && grep -q '^Application could not be started' "$log"; then
                echo "      (Wine could not start $name; starting it once more)"
                sleep 2
                rc=0
                (cd "$(dirname "$exe")" && timeout --kill-after=10 "$timeout_s" \
                    wine "$exe" --gtest_color=no "${gtest_args[@]}") >"$log" 2>&1 || rc=$?
            fi
        else
            echo "missing program $exe" >"$log"
            rc=127
        fi
        t1=$(date +%s.%N)
        secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')

        ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)
        passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)
        failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -n 1)
        # GoogleTest counts a test that skipped itself apart from the passed ones.
        skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -n 1)
        passed=${passed:-0}
        failed=${failed:-0}
        skipped=${skipped:-0}
        total_passed=$((total_passed + passed))
        total_failed=$((total_failed + failed))
        total_skipped=$((total_skipped + skipped))

        if [[ $rc -eq 0 && -n $ran ]]; then
            echo "PASS  $name: $passed passed, $failed failed, $skipped skipped (${secs}s)"
        else
            echo "FAIL  $name: exit code $rc, ${ran:-no} tests ran (${secs}s); log $log"
            grep -E '^\[  FAILED  \]|Failure$|^[^[].*(error|Error):' "$log" | head -n 40 || true
            [[ -n $ran ]] || tail -n 20 "$log"
            bad_programs+=("$name")
        fi
        # (a program that never started has none of these lines; that must not end the run)
        { grep -E '^\[==========\]|^\[  PASSED  \]|^\[  SKIPPED \]' "$log" || true; } | sed 's/^/      /'
    done <"$list"
done

finished=$(date +%s)
echo "== timings: build $((built - started))s, display and prefix $((ready - built))s," \
    "tests $((finished - ready))s, total $((finished - started))s"
if ((${#bad_programs[@]})); then
    echo "failing programs: ${bad_programs[*]}"
fi
echo "windows: $total_passed passed, $total_failed failed, $total_skipped skipped"
((${#bad_programs[@]} == 0))
