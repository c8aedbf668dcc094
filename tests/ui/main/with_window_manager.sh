#!/usr/bin/env bash
# Runs a command on a private virtual X server of its own with a window
# manager (openbox), as a user's desktop has one: windows get frames, focus
# and stacking from it. The display number is chosen by the server itself, so
# any number of these runs may share the machine. Qt programs started by the
# command use the X server (QT_QPA_PLATFORM=xcb). With --no-window-manager the
# X server runs bare, as under a kiosk or a remote session without a desktop.
#   with_window_manager.sh [--no-window-manager] <command> [arguments...]
set -euo pipefail
window_manager=1
if [ "${1:-}" = "--no-window-manager" ]; then
    window_manager=0
    shift
fi
for tool in Xvfb openbox xprop setxkbmap; do
    command -v "$tool" >/dev/null || { echo "mangler $tool (scripts/install-deps)"; exit 1; }
done
wm_work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
stop_display() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$wm_work"
}
trap stop_display EXIT

# Waits up to a minute for a condition; the machine may be busy.
wait_for() {
    local deadline=$((SECONDS + 60))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$wm_work/display" \
    2>"$wm_work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$wm_work/display" || { echo "X-serveren startede ikke"; cat "$wm_work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$wm_work/display")"
# A Danish keyboard, as the program's users have: æ, ø and å have keys of their
# own. On the server's default layout a typed ø borrows a spare key for the one
# press, and a program slow to read the changed layout (a busy machine) loses it.
setxkbmap -layout dk 2>"$wm_work/setxkbmap.log" || { echo "tastaturet kunne ikke sættes til dansk"; cat "$wm_work/setxkbmap.log"; exit 1; }

if [ "$window_manager" = 1 ]; then
    # The window manager keeps its own files in the run's folder.
    mkdir -p "$wm_work/home"
    HOME="$wm_work/home" XDG_CONFIG_HOME="$wm_work/home/.config" XDG_CACHE_HOME="$wm_work/home/.cache" \
        openbox >"$wm_work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for wm_running || { echo "vinduesstyringen startede ikke"; cat "$wm_work/openbox.log"; exit 1; }
fi

export QT_QPA_PLATFORM=xcb
set +e
"$@"
code=$?
set -e
exit "$code"
