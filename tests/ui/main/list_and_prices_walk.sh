#!/usr/bin/env bash
# A second user's roads through the program, under a virtual X server with a
# window manager (run by with_window_manager.sh), driven only by real key
# presses: customer 10002 by its number; the transfer from an earlier year
# whose file holds other people (the panel and the caption keep the open
# file's); the price viewer with a share typed by its ISIN code, a share and a
# bond chosen from their lists of names; the customer list printed on the PDF
# printer (the margins read back from the file); and, several times over, a
# customer opened from the list through "Vælg specifikt løbenummer", after
# which the main window has the focus and its Alt keys work at once. Each step
# leaves a screenshot (PNG) in the artifact folder.
#   list_and_prices_walk.sh <Kursvang> <make-demo> <screenshot> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
screenshot="$3"
artifacts="$4"
walk_tools="xdotool pdftotext"
source "$(dirname "${BASH_SOURCE[0]}")/walk_demo.sh"
data="$work/demo/data"
# The earlier year's file of 10002 holds other people: those of the single person 10001.
mkdir -p "$data/2015"
cp "$data/2016/10001.6D1" "$data/2015/10002.5D1"
# A second running number of 10002: the list asks which one to open.
cp "$data/2016/10002.6D1" "$data/2016/10002.6D2"

# ---- start, initials ----
start_as_new_user

# ---- customer 10002 by its number ----
open_customer 10002
wait_traced "^kunde "
people="$(last_traced '^kunde ')"
title="$(active_title)"
[[ "$people" == *" ; gift ; "* ]] || fail "10002 er ikke et ægtepar: $people"
person1="$(cut -d' ' -f2- <<<"$people" | sed 's/ ; .*//')"
[ "$title" = "Kursvang 2016    Fil: 10002.6D1 ($person1)" ] || fail "titlen er '$title'"
shot kunde-10002

# ---- the transfer from the earlier year ----
mark
menu d d
wait_traced "^message Ønsker du at overføre data fra tidligere år\?"
message_box
key Return
wait_traced "^message Anlægsdata fra tidligere år er overført \(fra kunden: 10002\.5D1\)"
message_box
shot overfoert
key Return
window '^Kursvang 2016    Fil: 10002\.6D1'
# The last customer the panel showed, and the caption: the open file's people still.
[ "$(last_traced '^kunde ')" = "$people" ] || fail "panelet viser efter overførslen: $(last_traced '^kunde ')"
[ "$(active_title)" = "$title" ] || fail "titlen efter overførslen er '$(active_title)'"
shot efter-overfoersel

# ---- the price viewer ----
viewer='^Oversigt over de downloadede kursdata$'
mark
menu v s
window "$viewer"
# The share code box has the focus: a share by its code.
type_text DK0001000141
wait_traced "^kursdata cbAktieIsin valgt DK0001000141 papir DK0001000141 "
by_code="$(last_traced '^kursdata cbAktieIsin ')"
grep -Eq ' punkter [1-9][0-9]* \| .*Kurser: \| 2017\.01   [0-9,]+ \| 2016\.12   377,36 \|' <<<"$by_code" ||
    fail "aktien viser ikke sine kurser: $by_code"
shot aktie-efter-kode
# A share by name, chosen from the list (the entries are longer than the field).
mark
key Tab alt+Down
sleep 0.5
key Down Down Down Return
wait_traced "^kursdata cbAktieNavn "
by_name="$(last_traced '^kursdata cbAktieNavn ')"
grep -Eq '^kursdata cbAktieNavn valgt .*  \(([A-Z0-9]{12})\) papir \1 .* punkter [1-9][0-9]* \| .*Kurser: \| 2017\.01' \
    <<<"$by_name" || fail "aktien valgt ved navn viser ikke sine kurser: $by_name"
shot aktie-efter-navn
# A bond by name, chosen from its list.
mark
key Tab Tab alt+Down
sleep 0.5
key Down Return
wait_traced "^kursdata cbOblNavn "
bond="$(last_traced '^kursdata cbOblNavn ')"
grep -Eq '^kursdata cbOblNavn valgt .*  \(([A-Z0-9]{12})\) papir \1 .* punkter [1-9][0-9]* \| .*Kurser: \| 20[0-9]{2}\.[0-9]{2}   ' \
    <<<"$bond" || fail "obligationen viser ikke sine kurser: $bond"
shot obligation-efter-navn
key Escape
gone "$viewer"

# ---- the customer list, printed on the PDF printer ----
# Ctrl+O with no number goes to the list; the transferred customer is not saved.
to_the_list() {
    window '^Kursvang 2016    Fil: 10002'
    mark
    key ctrl+o
    number_or_question() { has_window '^Indtast kundenummer' || traced '^message Data er ændrede'; }
    wait_until number_or_question || fail "Ctrl+O gav intet"
    if traced '^message Data er ændrede'; then
        message_box
        key alt+n
    fi
    window '^Indtast kundenummer'
    key Return
    window '^Kundeliste$'
}
to_the_list
shot kundeliste
pdf="$work/out/kundeliste.pdf"
key alt+F10
sleep 0.5
key u
window '^Udskriv til PDF-fil$'
key ctrl+a
type_text "$pdf"
key Return
gone '^Udskriv til PDF-fil$'
window '^Kundeliste$'
wait_until test -s "$pdf" || fail "PDF-filen $pdf kom ikke"
pdf_has_list() { pdftotext "$pdf" - 2>/dev/null | grep -q "Udskrift af kundeliste fra"; }
wait_until pdf_has_list || fail "PDF-filen viser ikke kundelisten"
# Every word inside the reports' margins: 1,5 cm at the left (42,5 pt), 1 cm at the top and the right.
boxes="$(pdftotext -bbox -f 1 -l 1 "$pdf" - 2>/dev/null)"
# The PDF's coordinates are read with C's numbers, whatever the desktop's locale.
margins="$(LC_ALL=C awk -F'"' '
    /<page / { width = $2 }
    /<word / { if (min == "" || $2 < min) min = $2; if (top == "" || $4 < top) top = $4; if ($6 > max) max = $6 }
    END { printf "%.1f %.1f %.1f\n", min, top, width - max }' <<<"$boxes")"
read -r left top right <<<"$margins"
LC_ALL=C awk -v l="$left" -v t="$top" -v r="$right" 'BEGIN { exit !(l >= 42 && l <= 43.5 && t >= 28 && r >= 28) }' ||
    fail "kundelisten står uden for margenerne (venstre, top, højre i punkter): $margins"
step=$((step + 1))
command -v pdftoppm >/dev/null &&
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$(printf '%s/%02d-kundeliste-udskrevet' "$artifacts" "$step")"

# ---- a running number chosen from the list, then the Alt keys at once; several times over ----
# The main window must have the focus without any help: no window is activated by the walk here.
for round in 1 2 3 4 5; do
    nr=$((round % 2 + 1))
    [ "$round" = 1 ] || to_the_list
    # The first-letter search: "1" finds 10001, the same key again the next customer, 10002.
    key 1 1 Return
    window '^Vælg specifikt løbenummer$'
    [ "$round" = 1 ] && shot loebenummer
    key Home
    [ "$nr" = 1 ] || key Down
    mark
    key Return
    gone '^Vælg specifikt løbenummer$'
    gone '^Kundeliste$'
    wait_until has_window "^Kursvang 2016    Fil: 10002\.6D$nr" || fail "runde $round: 10002.6D$nr åbnede ikke"
    is_active() { [[ "$(active_title)" == "Kursvang 2016    Fil: 10002.6D$nr"* ]]; }
    X_WAIT_SECONDS=20 wait_until is_active ||
        fail "runde $round: hovedvinduet fik ikke fokus, aktivt er '$(active_title)'"
    # Alt keys of the main window: "Vis", "Stam- og kursdata".
    key alt
    sleep 0.3
    key v
    sleep 0.3
    key s
    X_WAIT_SECONDS=20 wait_until has_window "$viewer" || fail "runde $round: Alt-tasterne nåede ikke hovedvinduet"
    window "$viewer"
    key Escape
    gone "$viewer"
done
shot sidste-runde

# ---- quit ----
window '^Kursvang 2016    Fil: 10002'
mark
menu f a
wait_traced "^message Afslut programmet\?"
message_box
key Return
# The open customer is not saved, should the program ask.
answer_while_running "${pids[-1]}" '^Bekræft$' alt+n || fail "programmet sluttede ikke"
echo "ok: skærmbilleder i $artifacts"
