#!/usr/bin/env bash
# Runs the packaged 64-bit download once under Wine on a private headless display: unpacks
# dist/ramulet-VERSION-win64.zip (made by scripts/package.sh), checks that it holds the two
# programs, the two guides (使用说明.txt in UTF-8 with a byte order mark and Windows line ends,
# as Notepad on every Windows shows it right; README.txt likewise) and the licence, starts
# ramulet.exe, waits for its window (the caption
# carries the version), closes it as the user would and checks that it ends with exit code 0,
# and asks ramulet-cli.exe for its version. Ends with "package: N passed, M failed".
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
build=$repo/build/package-win64
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
edition=$(cut -d. -f1-2 <<<"$version")
name=ramulet-$version-win64
zip=$repo/dist/$name.zip
unpacked=$repo/build/package-smoke

passed=0
failed=0
check() {
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}

contents_are_complete() {
    local listed expected
    listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
    expected=$(printf '%s\n' "$name/LICENSE.txt" "$name/README.txt" "$name/ramulet-cli.exe" \
        "$name/ramulet.exe" "$name/使用说明.txt" | LC_ALL=C sort | tr '\n' ' ')
    if [[ $listed == "$expected" ]]; then
        echo "PASS  $name.zip holds ${expected% }"
    else
        echo "FAIL  $name.zip holds $listed; expected $expected"
        return 1
    fi
}

# A guide as Notepad on every Windows reads it right: a UTF-8 byte order mark, every line ended
# by CR LF, and the version filled in.
guide_is_readable() {
    local guide=$unpacked/$name/$1
    if [[ $(head -c 3 "$guide" | od -An -tx1 | tr -d ' ') != efbbbf ]]; then
        echo "FAIL  $1 does not start with a UTF-8 byte order mark"
        return 1
    fi
    if grep -q -v $'\r$' "$guide"; then
        echo "FAIL  $1 has lines without CR LF"
        return 1
    fi
    if ! grep -q "Ramulet $version" "$guide"; then
        echo "FAIL  $1 does not name version $version"
        return 1
    fi
    echo "PASS  $1: UTF-8 with a byte order mark, CR LF line ends, version $version"
}

# Output goes through files, not pipes: processes Wine starts on the way (its services) would
# hold a pipe open long after the program ended.
window_opens_and_closes() {
    local rc=0
    (cd "$unpacked/$name" && timeout --kill-after=10 120 \
        wine "$build/tools/ramulet-smoke.exe" ramulet.exe " $edition)") >"$unpacked/smoke.log" 2>&1 ||
        rc=$?
    sed 's/^/      /' "$unpacked/smoke.log"
    if ((rc == 0)); then
        echo "PASS  ramulet.exe opened its window and closed cleanly"
    else
        echo "FAIL  ramulet.exe smoke check (exit code $rc)"
        return 1
    fi
}

cli_tells_its_version() {
    local out
    (cd "$unpacked/$name" && timeout 60 wine ramulet-cli.exe --version) >"$unpacked/cli.log" 2>&1 ||
        true
    out=$(tr -d '\r' <"$unpacked/cli.log")
    if [[ $out == "ramulet-cli $version" ]]; then
        echo "PASS  ramulet-cli.exe --version: $out"
    else
        echo "FAIL  ramulet-cli.exe --version printed: $out"
        return 1
    fi
}

echo "== smoke check of $name.zip under Wine"
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$zip")

# shellcheck source=scripts/wine-session.sh
source "$repo/scripts/wine-session.sh"
start_wine_session "$repo/build"

check contents_are_complete
check guide_is_readable 使用说明.txt
check guide_is_readable README.txt
check window_opens_and_closes
check cli_tells_its_version
echo "package: $passed passed, $failed failed"
((failed == 0))
