# Sourced by the scripts that run Windows programs under Wine on a private headless X display
# (the Windows tests, the Windows benchmark). start_wine_session starts Xvfb on the first free
# display number, makes or reuses a Wine prefix and keeps one Wine server for the whole run;
# everything is torn down again when the sourcing script exits.
#
# Usage: start_wine_session PREFIX LOGDIR
#   PREFIX  the Wine prefix (made on first use)
#   LOGDIR  where the logs of Xvfb and of making the prefix go
# Exports DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES.

# shellcheck source=wine-fonts.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"

wine_session_xvfb_pid=

end_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    if [[ -n $wine_session_xvfb_pid ]]; then
        kill "$wine_session_xvfb_pid" 2>/dev/null || true
        wait "$wine_session_xvfb_pid" 2>/dev/null || true
        wine_session_xvfb_pid=
    fi
}

start_wine_session() {
    local prefix=$1 logdir=$2
    mkdir -p "$logdir"
    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko install prompts
    trap end_wine_session EXIT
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
        return 1
    }
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$logdir/xvfb.log" 2>&1 &
    wine_session_xvfb_pid=$!
    export DISPLAY=:$display
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$wine_session_xvfb_pid" 2>/dev/null || {
            cat "$logdir/xvfb.log"
            return 1
        }
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || {
        echo "Xvfb did not start on :$display" >&2
        return 1
    }

    mkdir -p "$WINEPREFIX"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "== making the Wine prefix"
        wineboot -i >"$logdir/wineboot.log" 2>&1
        # The server of the boot lingers a moment; a second persistent one could not start.
        wineserver -w
    fi
    wineserver -p 2>/dev/null || true  # one server for the whole run instead of one per program
    # There is no window manager on the private display: with Wine's default of managed windows,
    # destroying each window would wait two seconds for a manager that never answers.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
    # Captions and menus are drawn with Wine's fonts: link a Chinese font behind them.
    link_chinese_fonts
}
