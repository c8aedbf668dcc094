#!/usr/bin/env bash
# Starts the built Kursvang under a virtual X server with a file of random
# bytes handed over as the customer file, as the sibling tax program hands one
# over. The error box must show (its picture is kept as a test artifact); OK
# with the Return key, then the program is closed through its file menu with
# key presses. The file's bytes must be the same afterwards and no lock file
# may be left.
#   xvfb_unreadable_file.sh <Kursvang> <make-demo> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
artifacts="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
needed_tools="Xvfb xdotool xwd python3"
source "$here/demo_world.sh"
mkdir -p "$artifacts"
customer="$work/demo/data/2016/40001.6D1"
python3 -c 'import random, sys
r = random.Random(38)
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(50000)))' >"$customer"
before="$(md5sum <"$customer")"

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
source "$X_WINDOWS"
"$PROGRAM" "/K=$CUSTOMER" /W=4 /M=0 /X=99999 &
pid=$!
stop() { echo "$1"; kill "$pid" 2>/dev/null || true; exit 1; }
wait_until has_window '^Fejl$' || stop "fejlboksen blev aldrig vist"
xwd -root -silent >"$ARTIFACTS/unreadable-file.xwd"
focus_window '^Fejl$' || stop "fejlboksen fik ikke fokus"
xdotool key Return
wait_until no_window '^Fejl$' || stop "fejlboksen lukkede ikke"
wait_until has_window '^Kursvang 2016' || stop "hovedvinduet blev aldrig vist"
# The start page shows once the program is done with the file: the menus answer keys from then on.
wait_until grep -q '^panel ' "$KURSVANG_UI_TRACE" || stop "programmet viste intet panel"
focus_window '^Kursvang 2016' || stop "hovedvinduet fik ikke fokus"
xdotool key alt+f
sleep 0.5
xdotool key a
# "Afslut programmet?": Yes is the default button.
focus_window '^Bekræft$' || stop "spørgsmålet om at afslutte blev aldrig vist"
xdotool key Return
# After a close handed over by the sibling program the transfer remarks may show once; OK ends them.
answer_while_running "$pid" '^Bemærkninger vedr' Return || true
set +e
wait "$pid"
echo "exit=$?" >"$ARTIFACTS/unreadable-exit-code.txt"
DRIVE
chmod +x "$work/drive.sh"
# A bare X server of its own, as the sibling program's hand-over may run without a desktop.
X_WINDOWS="$here/x_windows.sh" PROGRAM="$program" CUSTOMER="$customer" ARTIFACTS="$artifacts" \
    timeout 300 bash "$here/with_window_manager.sh" --no-window-manager "$work/drive.sh"
code="$(cat "$artifacts/unreadable-exit-code.txt")"
[ "$code" = "exit=0" ] || { echo "Kursvang sluttede med $code"; exit 1; }
[ "$(md5sum <"$customer")" = "$before" ] || { echo "filen blev ændret"; exit 1; }
[ ! -e "$work/demo/data/2016/40001.LCK" ] || { echo "låsefilen blev ikke slettet"; exit 1; }
echo "ok"
