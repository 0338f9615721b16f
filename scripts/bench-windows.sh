#!/usr/bin/env bash
# Builds the Windows benchmark of the tree box (tree_benchmark, Release, MinGW-w64) and runs it
# under Wine on a private headless X display: filling the tree, a drag of a large assembly, an
# undo of a large sort, expanding every node and finding a node by its text, each beside its
# baseline in the same run. It prints the ratios itself.
# Not part of the test command: the figures depend on the machine and on what else runs on it.
#
# Usage: scripts/bench-windows.sh [--no-build] [benchmark arguments...]
#   e.g. scripts/bench-windows.sh --benchmark_filter=Fill --benchmark_repetitions=5
# Environment: RAMULET_WIN_BITS ("64" by default; "32" or "64 32" for the others).
#
# MinGW has no packaged Google Benchmark: its sources are fetched once, with apt-get source
# through the machine's own Debian sources (needs dpkg-dev), into build/deps/.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=wine-session.sh
source "$repo/scripts/wine-session.sh"
build_root=$repo/build
mkdir -p "$build_root"
bits_list=${RAMULET_WIN_BITS:-64}

build=1
if [[ ${1:-} == --no-build ]]; then
    build=0
    shift
fi
bench_args=("$@")

# Google Benchmark's sources, as Debian ships them; echoes their folder.
benchmark_sources() {
    local deps=$build_root/deps
    local found
    found=$(find "$deps" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' 2>/dev/null | head -n 1)
    if [[ -n $found && -f $found/CMakeLists.txt ]]; then
        echo "$found"
        return
    fi
    command -v dpkg-source >/dev/null || {
        echo "dpkg-source is missing: run scripts/install-deps.sh" >&2
        return 1
    }
    # A private apt state with source entries made from the system's own package entries, so
    # that nothing of the system's apt setup changes.
    local apt=$deps/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    : >"$apt/sources.list"
    if [[ -f /etc/apt/sources.list ]]; then
        sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    fi
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
        -o "APT::Sandbox::User=$(id -un)")
    echo "== fetching the Google Benchmark sources" >&2
    apt-get -qq "${opts[@]}" update >&2
    (cd "$deps" && apt-get -qq "${opts[@]}" source benchmark) >"$deps/source.log" 2>&1 || {
        cat "$deps/source.log" >&2
        return 1
    }
    found=$(find "$deps" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' | head -n 1)
    [[ -n $found && -f $found/CMakeLists.txt ]] || {
        echo "no Google Benchmark sources under $deps" >&2
        return 1
    }
    echo "$found"
}

if ((build)); then
    sources=$(benchmark_sources)
    for bits in $bits_list; do
        dir=$build_root/bench-win$bits
        echo "== building tree_benchmark (win$bits, Release)"
        cmake -S "$repo" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw$bits.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DRAMULET_BUILD_TESTS=OFF -DRAMULET_BUILD_BENCHMARKS=ON \
            -DRAMULET_BENCHMARK_SOURCE_DIR="$sources" >"$dir.configure.log" 2>&1 || {
            cat "$dir.configure.log"
            exit 1
        }
        cmake --build "$dir" -j2 --target tree_benchmark >"$dir.build.log" 2>&1 || {
            tail -n 60 "$dir.build.log"
            exit 1
        }
    done
fi

# Its own prefix and logs, so that a test run in this work tree at the same time is not disturbed.
mkdir -p "$build_root/bench-wine"
start_wine_session "$build_root/bench-wine"

status=0
for bits in $bits_list; do
    exe=$build_root/bench-win$bits/bench/tree_benchmark.exe
    [[ -f $exe ]] || {
        echo "win$bits: no benchmark at $exe" >&2
        status=1
        continue
    }
    echo "== tree_benchmark, win$bits"
    (cd "$(dirname "$exe")" && wine "$exe" "${bench_args[@]}") || status=$?
done
exit "$status"
