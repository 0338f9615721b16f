#!/usr/bin/env bash
# Builds the download: the Windows programs of both bitnesses in Release, stripped, each zip
# holding one folder with ramulet.exe, ramulet-cli.exe, the guides 使用说明.txt (Chinese, the one
# the window's F1 opens) and README.txt (English), both written from docs/, and LICENSE.txt:
#   dist/ramulet-VERSION-win64.zip and dist/ramulet-VERSION-win32.zip
# VERSION is the project version of the top-level CMakeLists.txt. The Release build trees are
# build/package-win64 and build/package-win32 (the first also holds ramulet-smoke.exe, which
# scripts/package-smoke.sh uses).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
mkdir -p build dist

for bits in 64 32; do
    dir=$repo/build/package-win$bits
    echo "== win$bits Release"
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw$bits.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DRAMULET_BUILD_TESTS=OFF >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; exit 1; }
    cmake --build "$dir" -j2 >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; exit 1; }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
    name=ramulet-$version-win$bits
    (cd "$dir" && cpack -G ZIP >"$dir.cpack.log" 2>&1) || { cat "$dir.cpack.log"; exit 1; }
    cp "$dir/$name.zip" "dist/$name.zip"
    echo "dist/$name.zip: $(stat -c %s "dist/$name.zip") bytes"
    unzip -l "dist/$name.zip" | sed -n 's/^ *\([0-9][0-9]*\) .*\/\(.*\.exe\)$/    \2: \1 bytes/p'
done
