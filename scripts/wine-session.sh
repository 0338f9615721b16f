# Sourced by the scripts that run Windows programs. start_wine_session BUILD_ROOT starts a
# private headless X display (the first free number from 90) and readies the Wine prefix
# BUILD_ROOT/wineprefix with one persistent server and a Chinese font linked behind Wine's own;
# both are torn down again when the calling script exits. Exports DISPLAY, WINEPREFIX, WINEDEBUG
# and WINEDLLOVERRIDES.

# shellcheck source=scripts/wine-fonts.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"

wine_session_xvfb_pid=

stop_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    if [[ -n $wine_session_xvfb_pid ]]; then
        kill "$wine_session_xvfb_pid" 2>/dev/null || true
        wait "$wine_session_xvfb_pid" 2>/dev/null || true
    fi
}

start_wine_session() {
    local build_root=$1
    export WINEPREFIX=$build_root/wineprefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko install prompts
    trap stop_wine_session EXIT
    trap 'exit 130' INT TERM

    local display= n
    for n in $(seq 90 190); do
        if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
            display=$n
            break
        fi
    done
    [[ -n $display ]] || {
        echo "no free X display number" >&2
        exit 1
    }
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$build_root/xvfb.log" 2>&1 &
    wine_session_xvfb_pid=$!
    export DISPLAY=:$display
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$wine_session_xvfb_pid" 2>/dev/null || {
            cat "$build_root/xvfb.log"
            exit 1
        }
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || {
        echo "Xvfb did not start on :$display" >&2
        exit 1
    }

    mkdir -p "$WINEPREFIX"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "== making the Wine prefix"
        wineboot -i >"$build_root/wineboot.log" 2>&1
        # The server of the boot lingers a moment; a second persistent one could not start.
        wineserver -w
    fi
    # One server for the whole run instead of one per program.
    wineserver -p 2>/dev/null || true
    # There is no window manager on the private display: with Wine's default of managed
    # windows, destroying each window would wait two seconds for a manager that never answers.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
    # A window test sets the screen DPI (LogPixels) for the program it starts and puts it back;
    # should one have been cut short, the next session starts at 96 DPI again.
    if sed -n '/^\[Control Panel\\\\Desktop\]/,/^\[/p' "$WINEPREFIX/user.reg" 2>/dev/null |
        grep -q '^"LogPixels"'; then
        wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
    fi
    # Captions and menus are drawn with Wine's fonts: link a Chinese font behind them.
    link_chinese_fonts
}
