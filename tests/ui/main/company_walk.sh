#!/usr/bin/env bash
# A company made from nothing, as an accountant meets it, under a virtual X
# server with a window manager (run by with_window_manager.sh), driven only by
# real key presses (xdotool): start on the demo folder, initials, a new
# customer taxed as a company with its CVR number and name, saved under a
# number; "Nyt papir" twice, each a listed share with its first purchase, both
# on the mark-to-market principle, the company's only one for a listed share
# (read from the UI trace as the master-data dialog accepts it); the second
# share, the new one, stays selected, so a sale by Ctrl+E goes to it; the
# gains of both; saved, closed, opened again by its number (no CPR number
# shows, for a company has none); a start date that is no date, which closing
# (F4) tells once and lets go; and quit. Each step leaves a screenshot (PNG) in
# the artifact folder.
#
# The gains: the second share bought 50 at 300 and 20 of them sold at 400 in
# 2016 (a unit size of 100) sells for 8.000 what cost 6.000, a gain of 2.000;
# at the year's end the shares held are valued by the price database, which
# knows neither share.
#   company_walk.sh <Kursvang> <make-demo> <screenshot> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
screenshot="$3"
artifacts="$4"
walk_tools="xdotool"
# The trace patterns below are basic regular expressions.
trace_grep=-G
source "$(dirname "${BASH_SOURCE[0]}")/walk_demo.sh"

first='DK0060000008 ; Fjord Noteret A/S'
second='DK0060000016 ; Fjord Nyere A/S'
shares_show() { traced "^line kursvang::TfTabAkKs [0-9]* [0-9]* [0-9]* $1"; }
# "Nyt papir" (Ctrl+Y): a listed share by its ISIN code and name, accepted on the principle the dialog
# chose, then its first purchase: the trade date, the number and the price.
new_share() {
    local code="$1" name="$2" date="$3" number="$4" price="$5"
    mark
    key ctrl+y
    window '^Aktier - køb og salg m.v. .indsæt.$'
    # The name has the focus (the price database is loaded); the code comes before it.
    key shift+Tab
    type_text "$code"
    key Tab
    type_text "$name"
    shot "nyt-papir-$code"
    key Return
    wait_traced "^papir $code ; $name ; noteret ; Lagerprincip ;"
    window '^Aktier - køb og salg m.v. .indsæt bevægelse.$'
    # From the movement type (Ctrl+B) back to the trade date, then the number and the price.
    key ctrl+b shift+Tab shift+Tab shift+Tab
    type_text "$date"
    key Tab Tab Tab Tab
    type_text "$number"
    key Tab
    type_text "$price"
    key Return
    gone '^Aktier - køb og salg m.v.'
    ! traced "^message" || fail "købet blev ikke godtaget: $(since_mark | grep '^message')"
}

# ---- start, initials ----
start_as_new_user

# ---- a new customer: a company, its CVR number and name, saved under a number ----
window '^Kursvang 2016$'
mark
key ctrl+n
window '^Kursvang 2016 \[NY\]$'
wait_traced "^panel kursvang::TfKunde node Kunde$"
# From the tree to the taxation, "Selskab" by its first letter; past the start date to the CVR number.
key Tab S Tab Tab
type_text 12345678
key Tab
type_text "Fjord Invest ApS"
shot selskab
key ctrl+g
window '^Gem kunde$'
type_text 20001
key Return
gone '^Gem kunde$'
window '^Kursvang 2016    Fil: 20001.6D1 .Fjord Invest ApS.$'
! traced "^message" || fail "selskabet blev ikke gemt: $(since_mark | grep '^message')"

# ---- two new listed shares, on the mark-to-market principle ----
mark
menu r a k
wait_traced "^panel kursvang::TfTabAkKs node Kunde/Aktie ([0-9]*)/Køb og salg$"
new_share DK0060000008 "Fjord Noteret A/S" 15022016 100 200
wait_until shares_show "$first ; 100,00 ;" || fail "aktiepanelet viser ikke den første aktie"
new_share DK0060000016 "Fjord Nyere A/S" 01032016 50 300
wait_until shares_show "$second ; 50,00 ;" || fail "aktiepanelet viser ikke den nye aktie"
shot to-aktier

# ---- a sale by Ctrl+E: it goes to the new share, which is selected ----
mark
key ctrl+e
window '^Aktier - køb og salg m.v. .indsæt bevægelse.$'
# "Salg" by its first letter; the sale's number has its button of sales details after it.
key ctrl+b S shift+Tab shift+Tab shift+Tab
type_text 15102016
key Tab Tab Tab Tab
type_text 20
key Tab Tab
type_text 400
shot salg
key Return
gone '^Aktier - køb og salg m.v.'
! traced "^message" || fail "salget blev ikke godtaget: $(since_mark | grep '^message')"
wait_until shares_show "$second ; 30,00 ;" || fail "salget gik ikke til den nye aktie"
shares_show "$first ; 100,00 ;" || fail "salget ændrede den første aktie"
shot salg-paa-ny-aktie

# ---- the gains ----
mark
menu b k b
window '^Avanceoversigt for aktier i året 2016$'
wait_traced "^result [0-9]* $second ; 8.000 ; 6.000 ; 0 ; 0 ; 2.000$"
! traced "^message" || fail "avanceberegningen gav en besked: $(since_mark | grep '^message')"
shot avanceoversigt
key Return
gone '^Avanceoversigt for aktier'

# ---- saved, closed and opened again by its number: a company shows no CPR number ----
window '^Kursvang 2016    Fil: 20001.6D1'
key ctrl+g
wait_until test -e "$work/demo/data/2016/20001.6D1" || fail "selskabet blev ikke gemt"
mark
key F4
window '^Kursvang 2016$'
! traced "^message" || fail "lukningen spurgte: $(since_mark | grep '^message')"
mark
key ctrl+o
window '^Indtast kundenummer'
type_text 20001
key Return
window '^Kursvang 2016    Fil: 20001.6D1 .Fjord Invest ApS.$'
wait_traced "^kunde Fjord Invest ApS ;  ; "
shot genaabnet

# ---- a start date that is no date: closing (F4) tells it once and closes without it ----
saved="$(md5sum "$work/demo/data/2016/20001.6D1")"
# From the tree past the taxation to the start date.
key Tab Tab ctrl+a
type_text 31022016
mark
key F4
wait_traced "^message Startdatoen er ugyldig."
message_box
shot ugyldig-startdato
key Return
window '^Kursvang 2016$'
[ "$(since_mark | grep -c '^message')" = 1 ] || fail "lukningen gav mere end én besked: $(since_mark | grep '^message')"
[ "$(md5sum "$work/demo/data/2016/20001.6D1")" = "$saved" ] || fail "den ugyldige startdato blev gemt"

# ---- quit ----
mark
menu f a
wait_traced "^message Afslut programmet?"
message_box
key Return
wait_until no_window '^Kursvang 2016' || fail "programmet sluttede ikke"
echo "ok: skærmbilleder i $artifacts"
