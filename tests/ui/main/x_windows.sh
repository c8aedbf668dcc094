# shellcheck shell=bash
# Waiting for the program's windows under a virtual X server, shared by the
# scripts that drive the real program with xdotool (sourced, not run).
#
# Everything waits by asking the X server again and again, never by a fixed
# pause: on a machine busy with builds and other tests a window may come late,
# and a window may go (or Qt may replace it) between the moment xdotool finds
# it and the moment xdotool acts on it, which xdotool reports as BadWindow. A
# failed round is simply asked again until the wait runs out.

# How long one wait lasts at most, in seconds.
X_WAIT_SECONDS="${X_WAIT_SECONDS:-90}"

# Runs a command until it succeeds; false when X_WAIT_SECONDS ran out first.
wait_until() {
    local deadline=$((SECONDS + X_WAIT_SECONDS))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# The id of a visible window whose title matches the pattern; empty when there
# is none (or when one went while xdotool looked at it: the next round asks again).
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { [ -z "$(visible_window "$1")" ]; }
# A program started by the script has ended (bash collects its children as
# they end, so an ended one is no longer there to signal).
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Gives the window the focus, since keys go to the window that has it: through
# the window manager where one runs, directly on a bare X server. The --sync
# waits are bounded, so a window that goes meanwhile cannot hold the run.
give_focus() {
    timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null ||
        timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null
}
focus_matching() {
    local id
    id="$(visible_window "$1")"
    [ -n "$id" ] && give_focus "$id"
}
# Waits for the window whose title matches and gives it the focus; false when
# it did not come. A window replaced between the search and the focus is found again.
focus_window() {
    wait_until focus_matching "$1" || return 1
    # Qt handles the focus change before the next key reaches the window.
    sleep 0.3
}

# While the process runs, presses a key in each window whose title matches (a
# question or remarks the program may show on its way out). The window may
# close between the search and the key press: the next round presses again.
answer_while_running() {
    local pid="$1" pattern="$2" key="$3" deadline=$((SECONDS + X_WAIT_SECONDS)) id
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        id="$(visible_window "$pattern")"
        if [ -n "$id" ]; then
            give_focus "$id" || true
            xdotool key --window "$id" "$key" 2>/dev/null || true
        fi
        sleep 0.2
    done
}
