#!/usr/bin/env bash
# The program as an accountant meets it, under a virtual X server with a window
# manager (run by with_window_manager.sh), driven only by real key presses and
# mouse clicks (xdotool): start on the demo folder, initials, "Hjælp › FAQ"
# where no program can open the link, customer 10002 by its number, every tree
# node clicked and its panel checked, help by F1 beside the shares, on the
# customer and on the yearly information, a share movement and a bond movement
# with both its dates typed in, the gains, an entry value typed and kept, the
# report choice with its preview and its printer list, the report printed on the
# PDF printer (the file read back with pdftotext) and exported to a spreadsheet
# (the workbook read back with unzip), person 2 chosen in the report choice and cancelled (the main window
# then shows person 2), save; Escape in the share table and in the
# customer panel, which stay shown; an existing share movement opened
# from the share panel's list, changed and cancelled (the close asks nothing,
# the file keeps its bytes); the customer opened again, the movement changed and
# accepted, a share exchange, a partial split computed (its figures read from
# the trace) and accepted, save and close; a new customer printed before its
# first save (the footer names no file), its save refused for a start date whose
# year ends too late (the focus left in the start date, where the right date is
# typed), saved under a number with letters,
# closed and opened again by typing that number; every demo customer opened,
# each panel looked at and closed untouched without a question (the company's
# automatic principle change shown on its first opening only); quit; then the
# customer opened again in a new program (the edit and the exchange read back
# from the file) and a second program that is told the customer is in use. Each
# step leaves a screenshot (PNG) in the artifact folder.
#
# What the windows show is read from the program's UI trace (the environment
# variable KURSVANG_UI_TRACE): its message boxes, the panel of each tree node
# and where the nodes are on the screen, the lines of the securities' panels
# with their texts and places, and their active line, the partial split's
# division, the entry values and where the typed ones are, the help topics shown,
# the printer list, the field that has the focus, the person the person commands
# show, where a field to click is, and a panel hidden while its window shows ("skjult"). Window titles come from the X server. Windows are waited
# for by polling (x_windows.sh). No browser is asked: an xdg-open of the walk's
# own, first on the path, finds none.
#   real_window_walk.sh <Kursvang> <make-demo> <screenshot> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
screenshot="$3"
artifacts="$4"
walk_tools="xdotool pdftotext pdftoppm unzip"
# The trace patterns below are basic regular expressions.
trace_grep=-G
source "$(dirname "${BASH_SOURCE[0]}")/walk_demo.sh"
mkdir -p "$work/run2" "$work/bin"
chmod 700 "$work/run2"
# The desktop's opener as on a machine without a browser: it notes the address and says it found no program.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\nexit 3\n' "$work/out/opened.txt" >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
customer="$work/demo/data/2016/10002.6D1"
lock="$work/demo/data/2016/10002.LCK"

# ---- start, initials ----
start_as_new_user shots

# ---- "Hjælp › FAQ" with no program to open the link: a Danish message says so ----
mark
menu h f
wait_traced "^message Adressen kunne ikke åbnes"
message_box
shot faq-uden-browser
key Return
wait_until test -s "$work/out/opened.txt" || fail "linket blev ikke givet til xdg-open"
window '^Kursvang 2016'

# ---- customer 10002 by its number ----
open_customer 10002 kundenummer
wait_until test -e "$lock" || fail "kunden blev ikke låst"
shot kunde

# ---- every node of the tree by a mouse click ----
node_position() { grep "^tree $1 " "$trace" | tail -1 | cut -d' ' -f3,4; }
click_node() {
    local position
    position="$(node_position "$1")"
    [ -n "$position" ] || fail "træets knude $1 blev ikke sporet"
    mark
    # shellcheck disable=SC2086
    xdotool mousemove --sync $position click 1
    wait_traced "^panel $2 node $3"
}
click_node 1 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)$'
shot aktie
click_node 2 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)/Køb og salg$'
shot aktie-koeb-og-salg
click_node 3 kursvang::TfTabEAO 'Kunde/Aktie ([0-9]*)/Årlige oplysninger$'
shot aktie-aarlige-oplysninger
click_node 4 kursvang::TfTabObKS 'Kunde/Obligation ([0-9]*)$'
shot obligation
click_node 5 kursvang::TfTabObKS 'Kunde/Obligation ([0-9]*)/Køb og salg$'
shot obligation-koeb-og-salg
click_node 6 kursvang::TfTabEAO 'Kunde/Obligation ([0-9]*)/Årlige oplysninger$'
shot obligation-aarlige-oplysninger
click_node 0 kursvang::TfKunde 'Kunde$'
# And the arrow keys walk the same way.
mark
key Down
wait_traced "^panel kursvang::TfTabAkKs node Kunde/Aktie ([0-9]*)$"
key Down
wait_traced "^panel kursvang::TfTabAkKs node Kunde/Aktie ([0-9]*)/Køb og salg$"

# ---- F1 beside the shares: their topic in the help window, which closes again ----
mark
key F1
wait_traced "^help aktier.html$"
window '^Hjælp til Kursvang$'
shot hjaelp-aktier
key alt+F4
gone '^Hjælp til Kursvang$'
window '^Kursvang 2016    Fil: 10002.6D1'

# ---- F1 on the customer node and on the shares' yearly information: their own topics ----
# Help by F1 on the tree node chosen by a click.
help_on_node() {
    click_node "$1" "$2" "$3"
    mark
    key F1
    wait_traced "^help $4$"
    window '^Hjælp til Kursvang$'
    shot "$5"
    key alt+F4
    gone '^Hjælp til Kursvang$'
    window '^Kursvang 2016    Fil: 10002.6D1'
}
help_on_node 0 kursvang::TfKunde 'Kunde$' kundestamdata.html hjaelp-kunde
help_on_node 3 kursvang::TfTabEAO 'Kunde/Aktie ([0-9]*)/Årlige oplysninger$' aarlige-oplysninger.html \
    hjaelp-aarlige-oplysninger
click_node 2 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)/Køb og salg$'

# ---- a new share purchase, typed in ----
before="$(md5sum "$customer")"
mark
key ctrl+e
window '^Aktier - køb og salg m.v. .indsæt bevægelse.$'
# From the movement type (Ctrl+B) back to the trade date, then the number and the price.
key ctrl+b shift+Tab shift+Tab shift+Tab
type_text 15062016
key Tab Tab Tab Tab
type_text 10
key Tab
type_text 250
shot ny-bevaegelse
key Return
gone '^Aktier - køb og salg m.v.'
! traced "^message" || fail "bevægelsen blev ikke godtaget: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"

# ---- a new bond purchase, both its dates typed in ----
# The panel's lines as it shows them, as the share panel's below.
bonds_show() { traced "^line kursvang::TfTabObKS [0-9]* [0-9]* [0-9]* $1"; }
click_node 5 kursvang::TfTabObKS 'Kunde/Obligation ([0-9]*)/Køb og salg$'
mark
key ctrl+e
window '^Obligationer - køb og salg m.v. .indsæt bevægelse.$'
# From the movement type (Ctrl+T) back to the trade date, on to the value date, the nominal amount and the price.
key ctrl+t shift+Tab shift+Tab shift+Tab
type_text 01042016
key Tab Tab
type_text 05042016
key Tab Tab
type_text 10000
key Tab Tab
type_text 101
key Tab
shot ny-obligationsbevaegelse
key Return
gone '^Obligationer - køb og salg m.v.'
! traced "^message" || fail "obligationsbevægelsen blev ikke godtaget: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
# The holding grows by the nominal amount; unfolded, the movement shows the trade date typed.
wait_until bonds_show "DK0009300014 ; 4% Vestkredit 2030 ; 60.000 ;" || fail "obligationspanelet viser ikke købet"
mark
key ctrl+u
wait_until bonds_show "DK0009300014 ; 01-04-2016, kl. 00:00 ; 10.000" || fail "købet viser ikke handelsdatoen 01-04-2016"
shot obligationskoeb
click_node 2 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)/Køb og salg$'

# ---- the gains ----
mark
menu b k b
gains_shown() { has_window '^Avanceoversigt for aktier i året 2016$' || traced "^message"; }
wait_until gains_shown || fail "avanceberegningen viste intet"
if has_window '^Avanceoversigt for aktier i året 2016$'; then
    window '^Avanceoversigt for aktier i året 2016$'
    shot avanceoversigt
    key Return
    gone '^Avanceoversigt for aktier'
else
    # A person without share sales is told so instead.
    traced "^message Der findes ingen aktier med salg" || fail "avanceberegningen viste intet"
    message_box
    shot avance-besked
    key Return
fi

# ---- the entry values: a price typed for a limit date, kept by OK ----
# The last traced line that begins with the pattern, from the mark on.
# Clicks a point the trace gave relative to the window whose title matches.
click_in_window() {
    local id
    id="$(visible_window "$1")"
    [ -n "$id" ] || fail "vinduet '$1' er væk"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$id" $2 click 1
}
entry_values='^Aktier - indgangsværdier .kurser.$'
# "Beregning › Avance aktier › Indgangsværdier (kurser)" explains the principles; its link opens the table.
open_entry_values() {
    window '^Kursvang 2016    Fil: 10002.6D1'
    mark
    menu b k i
    window '^Indgangsværdier$'
    wait_traced "^link labVurderingsprincip "
    local link
    link="$(last_traced "^link labVurderingsprincip " | cut -d' ' -f3,4)"
    mark
    click_in_window '^Indgangsværdier$' "$link"
    window "$entry_values"
    wait_traced "^indgang "
}
# Closes the table (Escape keeps nothing) and the explanation under it.
close_entry_values() {
    key Escape
    gone "$entry_values"
    window '^Indgangsværdier$'
    key Escape
    gone '^Indgangsværdier$'
}
open_entry_values
wait_traced "^indgangcelle "
shot indgangsvaerdier
cell="$(last_traced "^indgangcelle ")"
entry_code="$(cut -d' ' -f2 <<<"$cell")"
entry_col="$(cut -d' ' -f3 <<<"$cell")"
click_in_window "$entry_values" "$(cut -d' ' -f4,5 <<<"$cell")"
type_text 123,45
key Tab
shot indgangsvaerdi-indtastet
key alt+o
gone "$entry_values"
window '^Indgangsværdier$'
key Escape
gone '^Indgangsværdier$'
# Opened again, the table shows the value typed in the share's line and column.
open_entry_values
entry_line="$(last_traced "^indgang $entry_code ; ")"
entry_shown="$(sed 's/^indgang //; s/ ; /\n/g' <<<"$entry_line" | sed -n "$((entry_col + 1))p")"
[ "$entry_shown" = "123,45" ] || fail "indgangsværdien 123,45 blev ikke gemt: $entry_line"
shot indgangsvaerdi-gemt
close_entry_values

# ---- the report choice and its preview ----
key ctrl+p
window '^Valg af udskrifter$'
# The shares' page; the window opens in its first report ("Stamoplysninger").
key alt+k space
shot valg-af-udskrifter
key alt+v
window '^Vis udskrift$'
shot vis-udskrift
key alt+l
gone '^Vis udskrift$'
window '^Valg af udskrifter$'
# "Printervalg" lists the printers a print chooses from, the PDF printer "Udskriv" uses among them.
mark
key alt+p
window '^Printervalg$'
wait_traced "^printers \(.* ; \)\?PDF-fil$"
shot printervalg
key Escape
gone '^Printervalg$'
window '^Valg af udskrifter$'

# ---- the same report printed on the PDF printer ----
pdf="$work/out/stamoplysninger.pdf"
mark
key alt+u
window '^Udskriv til PDF-fil$'
key ctrl+a
type_text "$pdf"
shot udskriv-til-pdf-fil
key Return
gone '^Udskriv til PDF-fil$'
# A printed choice closes.
gone '^Valg af udskrifter$'
wait_until test -s "$pdf" || fail "PDF-filen $pdf kom ikke"
! traced "^message" || fail "udskriften gav en besked: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
pdf_has_title() { pdftotext "$pdf" - 2>/dev/null | grep -q "Stamoplysninger for aktier"; }
# The file is renamed into place when complete; wait for its text all the same.
wait_until pdf_has_title || fail "PDF-filen viser ikke rapportens titel"
# The printed page itself, for the reviewer.
step=$((step + 1))
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$(printf '%s/%02d-udskrevet-side-1' "$artifacts" "$step")" ||
    fail "PDF-filen kunne ikke vises"

# ---- the same report to a spreadsheet ----
xlsx="$work/out/stamoplysninger.xlsx"
key ctrl+p
window '^Valg af udskrifter$'
key alt+k space
mark
key alt+e
window '^Gem regneark$'
key ctrl+a
type_text "$xlsx"
shot gem-regneark
key Return
gone '^Gem regneark$'
wait_traced "^message Regnearket er gemt i"
message_box
shot regneark-gemt
key Return
wait_until test -s "$xlsx" || fail "regnearket $xlsx kom ikke"
# The listing is read whole first: grep -q stops at the first match, and under pipefail the writer's broken
# pipe would fail the test.
listing="$(unzip -l "$xlsx" 2>&1)" || fail "regnearket kan ikke læses: $listing"
grep -q 'xl/worksheets/sheet1.xml' <<<"$listing" || fail "regnearket har intet ark: $listing"
sheet_xml="$(unzip -p "$xlsx" 'xl/*.xml')" || fail "regnearkets ark kan ikke læses"
grep -q "Stamoplysninger for aktier" <<<"$sheet_xml" || fail "regnearket viser ikke rapportens titel"
window '^Valg af udskrifter$'
key Escape
gone '^Valg af udskrifter$'

# ---- person 2 chosen in the report choice, which is then cancelled: the main window shows person 2, the one
# its commands work on (the person commands, the tree's count, the share panel with Inger Lund's Mols); back
# to person 1 by its key ----
window '^Kursvang 2016    Fil: 10002.6D1'
mark
key ctrl+p
window '^Valg af udskrifter$'
wait_traced "^felt rbPerson2 "
click_in_window '^Valg af udskrifter$' "$(last_traced "^felt rbPerson2 " | cut -d' ' -f3,4)"
shot person-2-valgt
mark
key Escape
gone '^Valg af udskrifter$'
wait_traced "^person 2$"
wait_traced "^panel kursvang::TfTabAkKs node Kunde/Aktie (1)/Køb og salg$"
wait_traced "^line kursvang::TfTabAkKs [0-9]* [0-9]* [0-9]* [A-Z0-9]* ; Mols "
window '^Kursvang 2016    Fil: 10002.6D1'
shot person-2-efter-udskriftsvalg
mark
key ctrl+1
wait_traced "^person 1$"
wait_traced "^line kursvang::TfTabAkKs [0-9]* [0-9]* [0-9]* DK0030000013 ; Kattegat "

# ---- save ----
# The main window with the customer open; keys after a closed dialog go to it.
main_window() { window '^Kursvang 2016    Fil: 10002.6D1'; }
main_window
key ctrl+g
saved() { [ "$(md5sum "$customer")" != "$before" ]; }
wait_until saved || fail "kunden blev ikke gemt"
shot gemt
# Closes (F4) a customer that is as it was saved or opened: no question whether to save, and its lock (10002's
# unless another is named) goes.
close_unchanged() {
    local held="${2:-$lock}"
    window '^Kursvang 2016    Fil: '
    mark
    key F4
    closed_or_asked() { traced "^panel kursvang::TfAppStartDialog" || traced "^message"; }
    wait_until closed_or_asked || fail "kunden lukkede ikke"
    ! traced "^message" || fail "$1: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
    wait_until test ! -e "$held" || fail "låsen blev ikke slettet ved lukning"
}

# ---- an existing share movement, opened from the share panel's list ----
# The panel's lines as it shows them: "line <panel> <row> <x> <y> <texts ; ...>".
shares_line() { grep "^line kursvang::TfTabAkKs [0-9]* [0-9]* [0-9]* $1" "$trace" | tail -1; }
shares_show() { traced "^line kursvang::TfTabAkKs [0-9]* [0-9]* [0-9]* $1"; }
# Every share unfolded with its movements (the main window's Ctrl+U), on the shares' "Køb og salg".
unfold_shares() {
    main_window
    mark
    key ctrl+u
    wait_traced "^panel kursvang::TfTabAkKs node Kunde/Aktie ([0-9]*)/Køb og salg$"
}
# The shares' "Køb og salg" by a click in the tree, every share unfolded.
shares_movements() {
    click_node 2 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)/Køb og salg$'
    unfold_shares
}
# Clicks a line of the share panel by its texts (in its second column: a click in the first folds it), until
# the panel has it as its active line: the table may still be laying itself out when a line is traced.
click_share_line() {
    local found row position
    for _ in 1 2 3 4 5; do
        found="$(shares_line "$1")"
        [ -n "$found" ] || fail "aktiepanelet viser ikke linjen: $1"
        row="$(cut -d' ' -f3 <<<"$found")"
        position="$(cut -d' ' -f4,5 <<<"$found")"
        mark
        # shellcheck disable=SC2086
        xdotool mousemove --sync $position click 1
        X_WAIT_SECONDS=10 wait_until traced "^active kursvang::TfTabAkKs $row$" && return 0
    done
    fail "linjen blev ikke valgt: $1"
}
# Opens the movement of the line in the movement dialog (the main window's Ctrl+R) and types a new price:
# from the movement type (Ctrl+B) back to the trade date, on to the number and the price.
edit_price() {
    click_share_line "$1"
    main_window
    mark
    key ctrl+r
    window '^Aktier - køb og salg m.v. .rediger bevægelse.$'
    key ctrl+b shift+Tab shift+Tab shift+Tab Tab Tab Tab Tab Tab
    type_text "$2"
}
kattegat='DK0030000013 ; Kattegat Vind A/S'
bought_2014='DK0030000013 ; 02-06-2014, kl\. 00:00'
sold_2016='DK0030000013 ; 17-05-2016, kl\. 00:00'
unfold_shares
shares_show "$bought_2014 ; 50,00 ;  ; 100,00 ; 180,00000 ;" || fail "købet 2. juni 2014 står ikke til kurs 180"
shot aktier-udfoldet

# ---- Escape in a panel: the panel stays shown ----
# Escape in the share table (a line clicked) and in the customer panel (Tab from the tree into its first field);
# F1 after it, so that once the help is traced the Escape before it has been handled. A panel that Escape hid
# is traced as "skjult".
escape_in_panel() {
    mark
    key Escape F1
    wait_traced "^help "
    window '^Hjælp til Kursvang$'
    key Escape
    gone '^Hjælp til Kursvang$'
    window '^Kursvang 2016    Fil: 10002.6D1'
    ! traced "^skjult " || fail "Escape i $1 skjulte panelet: $(since_mark | grep '^skjult ')"
    shot "escape-$1"
}
click_share_line 'DK0030000013 ; Kattegat Vind A/S'
escape_in_panel aktiepanelet
click_node 0 kursvang::TfKunde 'Kunde$'
key Tab
escape_in_panel kundepanelet
shares_movements

# A cancelled edit: the user says no to keeping the changes, the customer stays as it was.
edit_price "$bought_2014" 999
shot rediger-bevaegelse-annulleret
key alt+a
wait_traced "^message Billedets data er ændrede. Skal ændringerne gemmes?"
message_box
key alt+n
gone '^Aktier - køb og salg m.v.'
# Unchanged since the save: the close asks nothing and leaves the saved bytes.
saved_now="$(md5sum "$customer")"
close_unchanged "lukningen efter en annulleret rettelse spurgte"
[ "$(md5sum "$customer")" = "$saved_now" ] || fail "en annulleret rettelse ændrede kunden"
shot lukket

# The customer again, and the same movement changed and accepted.
open_customer 10002
shares_movements
edit_price "$bought_2014" 190
shot rediger-bevaegelse
mark
key Return
gone '^Aktier - køb og salg m.v.'
wait_until shares_show "$bought_2014 ; 50,00 ;  ; 100,00 ; 190,00000 ;" || fail "aktiepanelet viser ikke den rettede kurs"
! traced "^message" || fail "rettelsen blev ikke godtaget: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
shot bevaegelse-rettet

# ---- a share exchange: 80 Kattegat shares become 160 ----
click_share_line "$kattegat ; 80,00 ;"
main_window
mark
key alt+a
window '^Skattefri aktieombytning$'
# The new holding has the focus.
type_text 160
shot aktieombytning
key Return
wait_traced "^message Alle køb og salg samt alle indtastede kurser vil blive omregnet"
message_box
mark
key Return
gone '^Skattefri aktieombytning$'
# Every purchase and sale of the share counted again for the new holding, at its price.
exchanged() {
    shares_show "$kattegat ; 160,00 ;" &&
        shares_show "$bought_2014 ; 100,00 ;  ; 100,00 ; 95,00000 ;" &&
        shares_show "$sold_2016 ; -160,00 ;  ; 100,00 ; 125,00000 ;"
}
wait_until exchanged || fail "aktiepanelet viser ikke ombytningen"
! traced "^message" || fail "ombytningen gav en besked: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
shot aktieombyttet

# ---- a partial split: 40 % of the Hedebo shares become a share of their own ----
hedebo='DK0030000021 ; Hedebo Bank A/S'
click_share_line "$hedebo ; 100,00 ;"
main_window
mark
key alt+p
window '^Opsplitning af aktie'
# The new share's ISIN code (the dialog opens in it), its name, the share in per cent, "Beregn".
type_text DK0030000062
key Tab Tab ctrl+a
type_text 40
key Tab space
# The division of each movement: before, the new part and after.
wait_traced "^deling Køb 01-03-2004 ; Styk ; 200,00 ; 80,00 ; 120,00$"
wait_traced "^deling Salg 01-09-2016 ; Styk ; -100,00 ; -40,00 ; -60,00$"
# The figures on the screen: the purchase unfolded on the movements' page.
key alt+b Tab space
shot opsplitning-beregnet
mark
key alt+o
gone '^Opsplitning af aktie'
split_done() { shares_show "$hedebo ; 60,00 ;" && shares_show "DK0030000062 ; Hedebo Bank A/S, opdelt ; 40,00 ;"; }
wait_until split_done || fail "aktiepanelet viser ikke opsplitningen"
! traced "^message" || fail "opsplitningen gav en besked: $(tail -n +"$((mark_at + 1))" "$trace" | grep '^message')"
shot opsplittet

# ---- save, close ----
before="$(md5sum "$customer")"
main_window
key ctrl+g
wait_until saved || fail "kunden blev ikke gemt"
shot gemt-igen
close_unchanged "lukningen efter gem spurgte"

# ---- a new customer without a CPR number: printed before its first save, its gains asked for the number,
# saved as typed under a number with letters, closed and opened again by typing that number; the number
# typed afterwards into the empty field, clicked beside its mask ----
window '^Kursvang 2016$'
mark
key ctrl+n
window '^Kursvang 2016 \[NY\]$'
wait_traced "^panel kursvang::TfKunde node Kunde$"
# From the taxation on to person 1's name, past the CPR number after it, on to the civil status: single
# (the arrow key from "Gift").
key Tab Tab Tab Tab
type_text "Anders Bøgh"
key Tab Tab Tab Right
shot ny-kunde
# The gains ask for the number; the save does not.
mark
menu b k b
wait_traced "^message CPR-nr. for person1 skal angives.$"
message_box
key Return
window '^Kursvang 2016 \[NY\]$'
ny_pdf="$work/out/ny-kunde.pdf"
key ctrl+p
window '^Valg af udskrifter$'
key alt+k space alt+u
window '^Udskriv til PDF-fil$'
key ctrl+a
type_text "$ny_pdf"
key Return
gone '^Udskriv til PDF-fil$'
gone '^Valg af udskrifter$'
ny_pdf_done() { pdftotext "$ny_pdf" - 2>/dev/null | grep -q "Kursvang 2016 version"; }
wait_until ny_pdf_done || fail "udskriften af den nye kunde kom ikke"
# The footer's program line of a customer without a file ends with the version.
footer="$(pdftotext "$ny_pdf" - | grep "Kursvang 2016 version")"
! grep -q '()' <<<"$footer" || fail "sidefoden har tomme parenteser: $footer"
step=$((step + 1))
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$ny_pdf" "$(printf '%s/%02d-ny-kunde-udskrevet' "$artifacts" "$step")" ||
    fail "PDF-filen kunne ikke vises"
window '^Kursvang 2016 \[NY\]$'
# A start date whose year ends after 30 November 2017: the save names the period and leaves the focus in the
# start date, where the end follows from, so that the right date typed at once lets the save go on.
click_node 1 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)$'
click_node 0 kursvang::TfKunde 'Kunde$'
wait_traced "^felt deStartdato "
start_date="$(last_traced "^felt deStartdato " | cut -d' ' -f3,4)"
mark
click_in_window '^Kursvang 2016 \[NY\]$' "$start_date"
wait_traced "^fokus deStartdato$"
key Home
type_text 01012017
mark
key ctrl+g
wait_traced "^message Under regnskabsmæssige oplysninger må slutdatoen ikke ligge efter 30. november 2017.$"
message_box
shot slutdato-efter-november
mark
key Return
window '^Kursvang 2016 \[NY\]$'
focus_in_start_date() { [ "$(last_traced "^fokus ")" = "fokus deStartdato" ]; }
wait_until focus_in_start_date || fail "fokus er ikke i startdatoen efter gem: $(last_traced "^fokus ")"
key Home
type_text 01012016
mark
key ctrl+g
window '^Gem kunde$'
type_text ab2c
shot gem-kunde
key Return
gone '^Gem kunde$'
window '^Kursvang 2016    Fil: AB2C.6D1 .Anders Bøgh.$'
! traced "^message" || fail "gem spurgte: $(since_mark | grep '^message')"
data="$work/demo/data/2016"
[ -e "$data/AB2C.6D1" ] || fail "den nye kunde blev ikke gemt som AB2C.6D1: $(ls "$data")"
close_unchanged "lukningen af den nye kunde spurgte" "$data/AB2C.LCK"
# AB2C opened by typing its number: without a CPR number, the field empty.
open_ab2c_without_cpr() {
    mark
    key ctrl+o
    window '^Indtast kundenummer'
    type_text ab2c
    key Return
    window '^Kursvang 2016    Fil: AB2C.6D1 .Anders Bøgh.$'
    wait_traced "^panel kursvang::TfKunde node Kunde$"
    ! traced "^message" || fail "kunden blev ikke åbnet: $(since_mark | grep '^message')"
    wait_traced "^kunde Anders Bøgh ;  ; ugift ;"
    wait_traced "^felt exCPRPerson1 "
}
open_ab2c_without_cpr
shot ny-kunde-genaabnet
saved_without_cpr="$(md5sum <"$data/AB2C.6D1")"
# The gains ask for the number after the reopening too, and the message leaves the focus in its field: the
# digits typed at once land there. Closed without saving them, the customer opens again without a number.
mark
menu b k b
wait_traced "^message CPR-nr. for person1 skal angives.$"
message_box
key Return
window '^Kursvang 2016    Fil: AB2C.6D1'
type_text 1503721232
shot cpr-efter-avanceberegning
click_node 1 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)$'
click_node 0 kursvang::TfKunde 'Kunde$'
wait_traced "^kunde Anders Bøgh ; 1503721232 ; ugift ;"
mark
key F4
wait_traced "^message Data er ændrede. Skal ændringerne gemmes?$"
message_box
key alt+n
wait_until test ! -e "$data/AB2C.LCK" || fail "låsen blev ikke slettet ved lukning"
[ "$(md5sum <"$data/AB2C.6D1")" = "$saved_without_cpr" ] || fail "lukningen uden at gemme skrev kunden"
window '^Kursvang 2016$'
open_ab2c_without_cpr
# A click beside the empty mask, then the number: it fills the field from its first place.
cpr_end="$(last_traced "^felt exCPRPerson1 " | cut -d' ' -f3,4)"
click_in_window '^Kursvang 2016    Fil: AB2C.6D1' "$cpr_end"
type_text 1503721232
shot cpr-indtastet
click_node 1 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)$'
click_node 0 kursvang::TfKunde 'Kunde$'
wait_traced "^kunde Anders Bøgh ; 1503721232 ; ugift ;"
key ctrl+g
cpr_saved() { [ "$(md5sum <"$data/AB2C.6D1")" != "$saved_without_cpr" ]; }
wait_until cpr_saved || fail "CPR-nummeret blev ikke gemt"
close_unchanged "lukningen af den genåbnede kunde spurgte" "$data/AB2C.LCK"

# ---- every demo customer opened, each panel looked at and closed untouched: no question, no write ----
# The company's first opening makes its automatic principle change, shows it and saves it at once ("gemt");
# every later opening shows the change again and writes nothing ("igen"), until the window's "Vis ikke denne
# meddelelse" is checked ("fra"); then no opening shows it ("nej").
untouched() {
    local number="$1" principle="$2" file="$data/$1.6D1" before opened
    before="$(md5sum "$file")"
    window '^Kursvang 2016$'
    mark
    key ctrl+o
    window '^Indtast kundenummer'
    type_text "$number"
    key Return
    if [ "$principle" != nej ]; then
        window '^Automatisk principskifte$'
        if [ "$principle" = fra ]; then
            # The check box "Vis ikke denne meddelelse ..." by its letter.
            key alt+v
        fi
        shot "principskifte-$number-$principle"
        key Return
        gone '^Automatisk principskifte$'
    fi
    window "^Kursvang 2016    Fil: $number.6D1"
    # The principle change comes, modally, before the panel: after the panel it can no longer come.
    wait_traced "^panel kursvang::TfKunde node Kunde$"
    no_window '^Automatisk principskifte$' || fail "principskiftet kom to gange ved åbning af $number"
    opened="$(md5sum "$file")"
    if [ "$principle" = gemt ]; then
        [ "$opened" != "$before" ] || fail "principskiftet i $number blev ikke gemt"
    else
        [ "$opened" = "$before" ] || fail "åbningen af $number skrev kundefilen"
    fi
    click_node 1 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)$'
    click_node 2 kursvang::TfTabAkKs 'Kunde/Aktie ([0-9]*)/Køb og salg$'
    click_node 3 kursvang::TfTabEAO 'Kunde/Aktie ([0-9]*)/Årlige oplysninger$'
    click_node 4 kursvang::TfTabObKS 'Kunde/Obligation ([0-9]*)$'
    click_node 5 kursvang::TfTabObKS 'Kunde/Obligation ([0-9]*)/Køb og salg$'
    click_node 6 kursvang::TfTabEAO 'Kunde/Obligation ([0-9]*)/Årlige oplysninger$'
    click_node 0 kursvang::TfKunde 'Kunde$'
    shot "uroert-$number"
    close_unchanged "lukningen af den urørte kunde $number spurgte" "$data/$number.LCK"
    [ "$(md5sum "$file")" = "$opened" ] || fail "lukningen af $number skrev kundefilen"
}
untouched 10001 nej
untouched 10003 gemt
untouched 10003 igen
untouched 10003 fra
untouched 10003 nej
untouched 10002 nej

# ---- quit ----
mark
menu f a
wait_traced "^message Afslut programmet?"
message_box
shot afslut
key Return
wait_until no_window '^Kursvang 2016' || fail "programmet sluttede ikke"
# Its window goes before the process ends; a program started meanwhile would find
# this one still running and only bring it forward.
wait_until process_ended "${pids[0]}" || fail "programmet sluttede ikke"

# ---- two programs, one customer ----
"$program" &
pids+=($!)
window '^Opstart$'
type_text DEM
key Return
gone '^Opstart$'
open_customer 10002
# The saved customer read back: the edited price and the exchange are in the file.
shares_movements
wait_until exchanged || fail "den gemte kunde viser ikke rettelsen og ombytningen"
shot genaabnet
first="$(visible_window '^Kursvang 2016    Fil: 10002.6D1')"
# Another user on the same data folder: a program of its own.
mark
XDG_RUNTIME_DIR="$work/run2" HOME="$work/home" "$program" &
pids+=($!)
window '^Opstart$'
type_text DEM
key Return
gone '^Opstart$'
second_window() { xdotool search --onlyvisible --name '^Kursvang 2016$' 2>/dev/null | grep -v "^$first\$" | head -1; }
has_second_window() { [ -n "$(second_window)" ]; }
wait_until has_second_window || fail "det andet programs vindue kom ikke"
second="$(second_window)"
give_focus "$second" || true
key ctrl+o
window '^Indtast kundenummer'
type_text 10002
key Return
wait_traced "^message Kunde nr. 10002 er optaget"
message_box
shot kunden-er-optaget
key Return
echo "ok: skærmbilleder i $artifacts"
