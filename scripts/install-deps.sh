#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build and test Ramulet: the native toolchain,
# GoogleTest and Google Benchmark, clang with its runtimes (libFuzzer and the sanitizers; only
# recommended by clang, so named here) for the fuzz targets with llvm for their coverage
# report, unzip for the check of the download, the MinGW-w64 cross compilers for the Windows
# build, Wine with Xvfb to run the Windows tests headless, for the screenshot and the demo
# window: Wine's own fonts, a Chinese font and ImageMagick's import, dpkg-dev, with which
# scripts/bench-windows.sh unpacks the Google Benchmark sources for the MinGW build, GNU
# time for the peak memory of a whole load and save, and git, with which a test runs the
# README's pre-commit hook.
# Run as root. Installs only what is missing, so a second run returns at once.
set -euo pipefail

packages=(
    cmake g++ make clang libclang-rt-dev clang-format llvm unzip dpkg-dev
    libgtest-dev googletest libbenchmark-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    wine wine64 wine32:i386
    xvfb x11-utils
    fonts-wine fonts-wqy-microhei imagemagick
    time git
)

installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: everything is present"
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing ${missing[*]}; run this script as root" >&2
    exit 1
fi

# wine32 is an i386 package: the 32-bit Windows test programs run through it.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
