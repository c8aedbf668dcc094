#!/usr/bin/env bash
# "Avance simulering" as an accountant meets it, under a virtual X server with a
# window manager (run by with_window_manager.sh), driven only by real key
# presses (xdotool), on the machine's own clock, which lies past the income
# year: start on the demo folder, initials, the single person 10001 by her
# number, the simulation (Ctrl+M) of her Kattegat shares sold at a price, the
# rows of the result read from the UI trace and held against the hand
# calculation, "Genberegn" back to the dialog for a wanted gain, its rows, and
# quit. Each step leaves a screenshot (PNG) in the artifact folder.
#
# Kattegat: bought 100 at 150 and 50 at 180 (average 160), 80 sold at 250 in
# 2016: 7.000 nominal are left at 160. At 300 with a step of 300, row i sells
# 7.000 - 300 i and gains it x 1,40; a wanted gain of 5.000 with a price step
# of 10 starts at 160 + 5.000 / 7.000 x 100 = 231,43 on the whole 7.000.
#   simulation_walk.sh <Kursvang> <make-demo> <screenshot> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
screenshot="$3"
artifacts="$4"
walk_tools="xdotool awk"
# The trace patterns below are basic regular expressions.
trace_grep=-G
source "$(dirname "${BASH_SOURCE[0]}")/walk_demo.sh"

# The rows of the result shown since the mark: "result <row> <nominal> ; <price> ; <gain>".
result_row() { since_mark | grep "^result $1 " | tail -1 | cut -d' ' -f3-; }
# Checks every row of the result against the hand calculation (awk prints the
# expected rows in the program's number format).
check_rows() {
    local expected
    expected="$(awk "$1" </dev/null)"
    for i in $(seq 1 20); do
        local want got
        want="$(sed -n "${i}p" <<<"$expected")"
        got="$(result_row "$i")"
        [ "$got" = "$want" ] || fail "række $i viser '$got', ventet '$want'"
    done
}
# Danish number format: thousands separated by ".", decimals by ",".
danish_awk='function dk(x, d,   s, i, n, out, frac) {
    s = sprintf("%." d "f", x); frac = ""
    if (d > 0) { frac = "," substr(s, length(s) - d + 1); s = substr(s, 1, length(s) - d - 1) }
    n = length(s); out = ""
    for (i = 1; i <= n; i++) { out = out substr(s, i, 1); if ((n - i) % 3 == 0 && i < n) out = out "." }
    return out frac
}'

# ---- start, initials ----
start_as_new_user

# ---- customer 10001 by her number ----
open_customer 10001
shot kunde

# ---- the simulation at a price ----
# A year after today: a day the user can type, after today as the dialog demands.
sale_date="$(date -d '+1 year' +%d%m%Y)"
mark
key ctrl+m
window '^Simulation efter avance$'
# The window opens in the code list; on to the name list, which chooses by the first letters.
key Tab
type_text Kattegat
# "Forventet kurs ved salg" is chosen: its price, the sale date, the nominal step.
key Tab Tab
type_text 300
key Tab
type_text "$sale_date"
key Tab Tab
type_text 300
shot simulation-kurs
key Return
window '^Avancesimulation - DK0030000013: Kattegat Vind A/S$'
wait_traced "^result 20 "
! traced "^message" || fail "simuleringen gav en besked: $(since_mark | grep '^message')"
shot avancesimulation-kurs
[ "$(result_row 0)" = "Nominel beløb ; Kurs ; Avance" ] || fail "resultatets overskrift: $(result_row 0)"
check_rows "$danish_awk"'BEGIN { for (i = 0; i < 20; i++) { x = 7000 - 300 * i
    print dk(x, 0) " ; 300,00 ; " dk(x * 1.4, 0) } }'

# ---- "Genberegn": the same share for a wanted gain ----
mark
key alt+g
window '^Simulation efter avance$'
# Shown again with what was typed; the nominal step keeps the focus. Back to
# "Forventet kurs ved salg", and the arrow key chooses "Ønsket avance".
shot genberegn
key shift+Tab shift+Tab shift+Tab shift+Tab Down Tab
type_text 5000
# Past the sale date to the chosen step; the arrow key chooses "Kurs interval".
key Tab Tab Up Tab
type_text 10
shot simulation-avance
key Return
window '^Avancesimulation - DK0030000013: Kattegat Vind A/S$'
wait_traced "^result 20 "
! traced "^message" || fail "simuleringen gav en besked: $(since_mark | grep '^message')"
shot avancesimulation-avance
check_rows "$danish_awk"'BEGIN { for (i = 0; i < 20; i++) { k = 160 + 5000 / 7000 * 100 + 10 * i
    print dk(5000 / ((k - 160) / 100), 0) " ; " dk(k, 2) " ; 5.000" } }'
key Return
gone '^Avancesimulation - '

# ---- quit ----
window '^Kursvang 2016    Fil: 10001.6D1'
key alt+F4
answer_while_running "${pids[0]}" '^(Bekræft|Advarsel)$' Return || fail "programmet sluttede ikke"
echo "ok: skærmbilleder i $artifacts"
