#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native tests (with
# AddressSanitizer and UndefinedBehaviorSanitizer), the same tests in a native Release build, a
# minute of fuzzing shared by the four fuzz targets, the Windows test programs of both
# bitnesses under Wine on a private headless display, and the download (scripts/package.sh)
# with a smoke check of its 64-bit programs under Wine.
# Ends with one line "total: N passed, M failed, K skipped": a test that skips itself (the
# corpus tests without ../shared/corpus, a full disk where no tmpfs can be mounted) counts as
# skipped, never as passed.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
fuzz_seconds=${RAMULET_FUZZ_SECONDS:-60}

"$repo/scripts/install-deps.sh"
mkdir -p build

passed=0
failed=0
skipped=0
count_ctest() {
    # "100% tests passed, 0 tests failed out of 57": the tests that skipped themselves count
    # among the passed there, and are listed after it as " 12 - name (Skipped)".
    local line
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1 || true)
    if [[ -z $line ]]; then
        failed=$((failed + 1))
        return
    fi
    local bad total skips
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    skips=$(grep -c -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1" || true)
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
}

echo "== native build (sanitizers on)"
cmake -S . -B build/native -DRAMULET_BUILD_BENCHMARKS=ON >build/native.configure.log 2>&1 ||
    { cat build/native.configure.log; exit 1; }
cmake --build build/native -j2 2>&1 | tail -n 3
echo "== native tests"
(cd build/native && ctest -j2 --output-on-failure --timeout 600) 2>&1 | tee build/native.ctest.log |
    grep -E -v '^ *([0-9]+/[0-9]+ Test|Start +[0-9]+:)' || true
count_ctest build/native.ctest.log

echo "== native Release build (no sanitizers, with the benchmark) and its tests"
if cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DRAMULET_SANITIZE=OFF \
    -DRAMULET_BUILD_BENCHMARKS=ON >build/release.configure.log 2>&1 &&
    cmake --build build/release -j2 >build/release.build.log 2>&1; then
    tail -n 1 build/release.build.log
    (cd build/release && ctest -j2 --output-on-failure --timeout 600) 2>&1 |
        tee build/release.ctest.log | grep -E -v '^ *([0-9]+/[0-9]+ Test|Start +[0-9]+:)' || true
    count_ctest build/release.ctest.log
else
    tail -n 40 build/release.configure.log build/release.build.log
    echo "Release build FAILED"
    failed=$((failed + 1))
fi

echo "== fuzzing the load pipeline, protected files and order files for ${fuzz_seconds}s in all"
if "$repo/scripts/fuzz-campaign.sh" --quick "$fuzz_seconds" 2>&1 | tee build/fuzz.log; then :; fi
# The campaign ends with "fuzzing: N executions in Ts, M findings in K runs".
fuzz_line=$(grep -E '^fuzzing: .* findings in [0-9]+ runs' build/fuzz.log | tail -n 1 || true)
if [[ -n $fuzz_line ]]; then
    fuzz_bad=$(sed -E 's/.* ([0-9]+) findings in .*/\1/' <<<"$fuzz_line")
    fuzz_runs=$(sed -E 's/.* in ([0-9]+) runs$/\1/' <<<"$fuzz_line")
    passed=$((passed + fuzz_runs - fuzz_bad))
    failed=$((failed + fuzz_bad))
else
    failed=$((failed + 1))
fi

echo "== Windows tests under Wine (64 and 32 bits)"
if "$repo/scripts/run-windows-tests.sh" 2>&1 | tee build/windows.log; then :; fi
# The runner ends with "windows: N passed, M failed, K skipped".
win_line=$(grep -E '^windows: [0-9]+ passed, [0-9]+ failed' build/windows.log | tail -n 1 || true)
if [[ -n $win_line ]]; then
    passed=$((passed + $(sed -E 's/^windows: ([0-9]+) passed.*/\1/' <<<"$win_line")))
    failed=$((failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$win_line")))
    if [[ $win_line =~ ([0-9]+)\ skipped ]]; then
        skipped=$((skipped + BASH_REMATCH[1]))
    fi
else
    failed=$((failed + 1))
fi

echo "== the download: both bitnesses in Release, zipped; the 64-bit one run once under Wine"
if "$repo/scripts/package.sh" 2>&1 | tee build/package.log &&
    "$repo/scripts/package-smoke.sh" 2>&1 | tee -a build/package.log; then :; fi
# The smoke check ends with "package: N passed, M failed".
pkg_line=$(grep -E '^package: [0-9]+ passed, [0-9]+ failed' build/package.log | tail -n 1 || true)
if [[ -n $pkg_line ]]; then
    passed=$((passed + $(sed -E 's/^package: ([0-9]+) passed.*/\1/' <<<"$pkg_line")))
    failed=$((failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$pkg_line")))
else
    failed=$((failed + 1))
fi

echo "total: $passed passed, $failed failed, $skipped skipped"
((failed == 0))
