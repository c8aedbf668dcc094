#!/usr/bin/env bash
# Another program holds the lock of the settings file ("registry.ini.lock") while a user works in the window,
# under a virtual X server with a window manager (run by with_window_manager.sh), by real key presses
# (xdotool): a hold longer than an input may wait costs the input that met it its settings only (the report
# preview asked for under it shows, no message comes, and the text log names what was not saved); the next
# input, once the lock is let go, saves; and holds let go in time, one after another for longer in all than
# an input may wait, cost the inputs that met them nothing. Each step leaves a screenshot (PNG) in the
# artifact folder.
#
# Which settings an input saved is read from the settings file: opening a customer puts its file first in
# the start page's list of last-used files at once ("FileName1" under "AppStartDialog").
#   settings_lock_walk.sh <Kursvang> <make-demo> <screenshot> <artifact folder>
set -euo pipefail
kursvang="$1"
makedemo="$2"
screenshot="$3"
artifacts="$4"
walk_tools="xdotool python3 awk"
# The trace patterns below are basic regular expressions.
trace_grep=-G
source "$(dirname "${BASH_SOURCE[0]}")/walk_demo.sh"
# The program writes its text log ("/logfile").
program="$work/kursvang-med-log"
printf '#!/bin/sh\nexec "%s" /logfile\n' "$kursvang" >"$program"
chmod 755 "$program"
settings="$XDG_CONFIG_HOME/ostrim-zendrup/registry.ini"

# The other program: it holds a POSIX write lock on the first byte of the settings' lock file, taken when it
# reads "hold" and let go at "release", or held for the milliseconds after "hold-for" and let go then. It
# answers "held" once it holds the lock and "released" once it let go.
cat >"$work/holder.py" <<'PY'
import fcntl, os, signal, sys, time
signal.alarm(600)
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o666)
for line in sys.stdin:
    words = line.split()
    if words[0] in ("hold", "hold-for"):
        fcntl.lockf(fd, fcntl.LOCK_EX, 1, 0)
        print("held", flush=True)
        if words[0] == "hold-for":
            time.sleep(int(words[1]) / 1000)
            fcntl.lockf(fd, fcntl.LOCK_UN, 1, 0)
            print("released", flush=True)
    elif words[0] == "release":
        fcntl.lockf(fd, fcntl.LOCK_UN, 1, 0)
        print("released", flush=True)
PY
mkdir -p "$(dirname "$settings")"
coproc HOLDER { exec python3 "$work/holder.py" "$settings.lock"; }
# Tells the other program a command and waits for its answer.
holder() {
    local answer=""
    echo "$1" >&"${HOLDER[1]}"
    read -r -t 60 -u "${HOLDER[0]}" answer || true
    [ "$answer" = "$2" ] || fail "det andet program svarede '$answer' på '$1'"
}
# The file the start page's list of last-used files names at a place (1 first).
last_used() {
    awk -v name="\"FileName$1\"=" '/^\[.*\\AppStartDialog\]$/ { in_list = 1; next }
         /^\[/ { in_list = 0 }
         in_list && index($0, name) == 1 { print; exit }' "$settings"
}
first_last_used() { last_used 1; }
last_used_first() { last_used 1 | grep -q "/$1\\.6D1\"\$"; }
# Opens a customer by its number; the key that opens it is pressed while `hold` is held (empty: no hold).
open_while_held() {
    window '^Kursvang 2016'
    mark
    key ctrl+o
    window '^Indtast kundenummer'
    type_text "$1"
    [ -z "$2" ] || holder "$2" held
    key Return
    window "^Kursvang 2016    Fil: $1\\.6D1"
    wait_traced "^panel kursvang::TfKunde node Kunde$"
    ! traced "^message" || fail "åbningen af $1 viste en besked: $(since_mark | grep '^message')"
}
no_message() { ! traced "^message" || fail "$1: $(since_mark | grep '^message')"; }

start_as_new_user
program_pid="${pids[-1]}"
# The other program ends with the walk, however it ends.
pids+=("$HOLDER_PID")
open_customer 10002
wait_until last_used_first 10002 || fail "åbningen af 10002 blev ikke gemt: $(first_last_used)"

# ---- a lock held longer than an input may wait: the report choice and a one-report preview under it ----
holder hold held
mark
key ctrl+p
window '^Valg af udskrifter$'
key alt+k space
shot valg-af-udskrifter-under-laas
key alt+v
window '^Vis udskrift$'
shot vis-udskrift-under-laas
no_message "forhåndsvisningen under låsen viste en besked"
key alt+l
gone '^Vis udskrift$'
window '^Valg af udskrifter$'
key Escape
gone '^Valg af udskrifter$'
no_message "valget af udskrifter under låsen viste en besked"
# Opening 10001 under the lock: it opens, and its place in the list is not saved.
open_while_held 10001 ""
shot aabnet-under-laas
last_used_first 10002 || fail "listen blev ændret, mens et andet program holdt låsen: $(first_last_used)"
log="$(find "$XDG_CONFIG_HOME" "$HOME" -name LOG.TXT 2>/dev/null | head -1)"
[ -n "$log" ] || fail "programmet skrev ingen tekstlog"
grep -q "blev ikke gemt" "$log" || fail "tekstloggen nævner ikke de indstillinger, der ikke blev gemt: $(tail -5 "$log")"
holder release released

# ---- the lock let go: the next inputs save, and the preview shows ----
window '^Kursvang 2016'
mark
key ctrl+p
window '^Valg af udskrifter$'
key alt+k space alt+v
window '^Vis udskrift$'
no_message "forhåndsvisningen efter låsen viste en besked"
key alt+l
gone '^Vis udskrift$'
window '^Valg af udskrifter$'
key Escape
gone '^Valg af udskrifter$'
# 10002 again: the list now saved holds 10001, opened under the lock, after it.
open_while_held 10002 ""
second_is_10001() { last_used 2 | grep -q '/10001\.6D1"$'; }
wait_until second_is_10001 || fail "åbningen efter låsen blev ikke gemt: $(last_used 1) $(last_used 2)"
shot gemt-efter-laas

# ---- holds let go in time, longer in all than an input may wait: every open saves ----
# Ten holds of 850 ms: what the inputs wait in all passes what one input may wait several times over.
for round in $(seq 1 10); do
    if [ $((round % 2)) -eq 1 ]; then next=10001; else next=10002; fi
    open_while_held "$next" "hold-for 850"
    wait_until last_used_first "$next" || fail "åbning $round ($next) blev ikke gemt: $(first_last_used)"
    read -r -t 60 -u "${HOLDER[0]}" answer || true
    [ "$answer" = released ] || fail "det andet program slap ikke låsen i runde $round"
done
shot gemt-efter-korte-holds

# ---- quit ----
window '^Kursvang 2016'
key alt+F4
answer_while_running "$program_pid" '^(Bekræft|Advarsel)$' Return || fail "programmet sluttede ikke"
echo "ok: skærmbilleder i $artifacts"
