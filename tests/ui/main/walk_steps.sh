# shellcheck shell=bash
# The steps of a walk through the real program under a virtual X server with a
# window manager (sourced, not run): real key presses (xdotool), windows
# waited for by their titles (x_windows.sh), what the program shows read from
# its UI trace, a screenshot per step. The walk sets before sourcing:
#   trace        the UI trace file (KURSVANG_UI_TRACE)
#   artifacts    the folder of the screenshots
#   screenshot   the screenshot program
#   trace_grep   how trace patterns are read: grep's -E (the default) or -G
source "$(dirname "${BASH_SOURCE[0]}")/x_windows.sh"

step=0
# Ends the walk: what it missed, the visible windows, the trace and a picture of the screen.
fail() {
    {
        echo "FEJL: $*"
        echo "--- synlige vinduer ---"
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            xdotool getwindowname "$id" 2>/dev/null || true
        done
        echo "--- startede programmer ---"
        for pid in "${pids[@]}"; do
            if process_ended "$pid"; then echo "$pid er sluttet"; else echo "$pid kører"; fi
        done
        echo "--- spor ---"
        grep -v '^tree \|^line ' "$trace" || true
        echo "--- de sidst viste tabellinjer ---"
        grep '^line ' "$trace" | tail -20 || true
    } >&2
    "$screenshot" "$artifacts/fejl.png" 2>/dev/null || true
    exit 1
}
shot() {
    step=$((step + 1))
    "$screenshot" "$(printf '%s/%02d-%s.png' "$artifacts" "$step" "$1")"
}
# Waits for the window whose title matches and gives it the focus, since keys
# go to the window that has it; fails the walk when it does not come.
window() { focus_window "$1" || fail "vinduet '$1' kom ikke"; }
gone() { wait_until no_window "$1" || fail "vinduet '$1' lukkede ikke"; }
# The program's message box, whatever its kind.
message_box() { window '^(Advarsel|Fejl|Information|Bekræft)$'; }
# Trace lines written from now on.
mark() { mark_at=$(wc -l <"$trace"); }
since_mark() { tail -n +"$((mark_at + 1))" "$trace"; }
# The trace is read whole: grep -q would stop at the first match, and under
# pipefail tail's broken pipe would turn the match into a failure.
traced() { since_mark | grep "${trace_grep:--E}" -- "$1" >/dev/null; }
wait_traced() { wait_until traced "$1" || fail "programmet viste ikke: $1"; }
# The last trace line since the mark that matches.
last_traced() { since_mark | grep "${trace_grep:--E}" -- "$1" | tail -1 || true; }
key() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 80 "$1"; }
# A menu of the active window by its underlined letters: Alt, then each letter.
menu() {
    key alt
    sleep 0.3
    for letter in "$@"; do
        key "$letter"
        sleep 0.3
    done
}
# The title of the window that has the focus now (the window manager's active window).
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || true; }

# Starts the program and signs in as a new user would: the initials DEM, which the program does not know,
# then the new user "Demo Bruger" it offers to create; the main window has the focus afterwards. With
# "shots", a picture of the start window, the user creation and the start page (the splash gone first).
start_as_new_user() {
    "$program" &
    pids+=($!)
    window '^Opstart$'
    if [ "${1:-}" = shots ]; then
        no_window '^Splash!$' || fail "splash-billedet står stadig over vinduerne"
        shot opstart
    fi
    mark
    type_text DEM
    key Return
    # "." for the parentheses: the pattern reads the same to grep -E and -G.
    wait_traced "message Bruger .DEM. findes ikke. Ønsker du at oprette bruger?"
    window '^Advarsel$'
    key Return
    window '^Brugeroprettelse$'
    [ "${1:-}" != shots ] || shot brugeroprettelse
    type_text "Demo Bruger"
    key Return
    gone '^Brugeroprettelse$'
    gone '^Opstart$'
    window '^Kursvang 2016'
    [ "${1:-}" != shots ] || shot startside
}

# Opens a customer by its number (Ctrl+O) from the main window; the customer panel comes. With a name, a
# picture of the number dialog under that name.
open_customer() {
    window '^Kursvang 2016'
    mark
    key ctrl+o
    window '^Indtast kundenummer'
    [ -z "${2:-}" ] || shot "$2"
    type_text "$1"
    key Return
    window "^Kursvang 2016    Fil: $1\\.6D1"
    wait_traced "^panel kursvang::TfKunde node Kunde$"
}
