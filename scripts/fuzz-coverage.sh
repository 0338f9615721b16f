#!/usr/bin/env bash
# Measures the line and branch coverage that the fuzz corpus reaches: builds the replay programs
# of both fuzz targets with clang's source-based coverage (build/coverage), replays every seed
# and corpus folder under build/fuzz through them, and reports container/, model/ and tree/ by
# file and by folder. The full per-file report is build/coverage/report.txt.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
cov=$repo/build/coverage
fuzz=$repo/build/fuzz
mkdir -p "$cov"

echo "== coverage of the fuzz corpus"
cmake -S . -B "$cov" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DRAMULET_COVERAGE=ON \
    -DRAMULET_SANITIZE=OFF -DRAMULET_BUILD_TESTS=OFF >"$cov.configure.log" 2>&1 ||
    { cat "$cov.configure.log"; exit 1; }
nice cmake --build "$cov" -j2 --target load_fuzzer_replay protected_fuzzer_replay \
    >"$cov.build.log" 2>&1 || { tail -n 40 "$cov.build.log"; exit 1; }

rm -rf "$cov/profiles"
mkdir -p "$cov/profiles"
existing() {
    for d in "$@"; do
        [[ -d $d ]] && echo "$d"
    done
}
mapfile -t load_dirs < <(existing "$fuzz"/seeds/load "$fuzz"/seeds/load-large \
    "$fuzz"/corpus/load "$fuzz"/corpus/load-large "$fuzz"/corpus/open)
mapfile -t protected_dirs < <(existing "$fuzz"/seeds/protected "$fuzz"/corpus/protected)
((${#load_dirs[@]} && ${#protected_dirs[@]})) ||
    { echo "no fuzz corpus under $fuzz; run scripts/fuzz-campaign.sh first" >&2; exit 1; }
LLVM_PROFILE_FILE=$cov/profiles/load-%p.profraw nice "$cov/fuzz/load_fuzzer_replay" \
    "${load_dirs[@]}"
LLVM_PROFILE_FILE=$cov/profiles/protected-%p.profraw nice "$cov/fuzz/protected_fuzzer_replay" \
    "${protected_dirs[@]}"
llvm-profdata merge -o "$cov/profiles/all.profdata" "$cov"/profiles/*.profraw

llvm-cov report "$cov/fuzz/load_fuzzer_replay" -object "$cov/fuzz/protected_fuzzer_replay" \
    -instr-profile="$cov/profiles/all.profdata" "$repo/container" "$repo/model" "$repo/tree" \
    >"$cov/report.txt"

# Columns of a file row: name, regions (3), functions (3), lines, missed lines, cover, branches,
# missed branches, cover.
awk '
    $1 ~ /^(container|model|tree)\// {
        split($1, parts, "/"); f = parts[1]
        lines[f] += $8; missedLines[f] += $9; branches[f] += $11; missedBranches[f] += $12
        tl += $8; tml += $9; tb += $11; tmb += $12
    }
    function pct(total, missed) { return total ? sprintf("%.1f%%", 100 * (total - missed) / total) : "-" }
    END {
        printf "%-12s %10s %12s %10s %12s\n", "folder", "lines", "line cover", "branches", "branch cover"
        n = split("container model tree", order, " ")
        for (i = 1; i <= n; ++i) {
            f = order[i]
            printf "%-12s %10d %12s %10d %12s\n", f "/", lines[f], pct(lines[f], missedLines[f]),
                   branches[f], pct(branches[f], missedBranches[f])
        }
        printf "%-12s %10d %12s %10d %12s\n", "all", tl, pct(tl, tml), tb, pct(tb, tmb)
    }' "$cov/report.txt" | tee "$cov/summary.txt"

# Sources without a line in the report: not linked by the targets, or without code.
missing=()
for f in $(git ls-files 'container/*.cpp' 'model/*.cpp' 'tree/*.cpp'); do
    grep -q "^$f " "$cov/report.txt" || missing+=("$f")
done
echo "not in the report: ${missing[*]:-none}"
echo "per file: $cov/report.txt"
