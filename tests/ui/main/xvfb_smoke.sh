#!/usr/bin/env bash
# Starts the built Kursvang under a virtual X server on a demo customer handed
# over as by the sibling tax program, waits until its main window is mapped,
# saves a screenshot as a test artifact, closes the program through its file
# menu with key presses, and checks the exit code, that the customer was saved
# and that no lock file is left.
#   xvfb_smoke.sh <Kursvang> <make-demo> <artifact folder>
set -euo pipefail
program="$1"
makedemo="$2"
artifacts="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
needed_tools="Xvfb xdotool xwd"
source "$here/demo_world.sh"
mkdir -p "$artifacts"
customer="$work/demo/data/2016/10002.6D1"
before="$(md5sum "$customer")"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
source "$X_WINDOWS"
"$PROGRAM" "/K=$CUSTOMER" /W=4 /M=0 /X=99999 &
pid=$!
stop() { echo "$1"; kill "$pid" 2>/dev/null || true; exit 1; }
wait_until has_window '^Kursvang 2016' || stop "hovedvinduet blev aldrig vist"
# The customer's panel shows once the hand-over is read: the menus answer keys from then on.
wait_until grep -q '^panel kursvang::TfKunde ' "$KURSVANG_UI_TRACE" || stop "kundens panel blev aldrig vist"
xwd -root -silent > "$ARTIFACTS/main-window.xwd"
focus_window '^Kursvang 2016' || stop "hovedvinduet fik ikke fokus"
xdotool key alt+f
sleep 0.5
xdotool key a
# "Afslut programmet?" answers Yes with the default button.
focus_window '^Bekræft$' || stop "spørgsmålet om at afslutte blev aldrig vist"
xdotool key Return
# After a close handed over by the sibling program the transfer remarks show once; OK ends them.
answer_while_running "$pid" '^Bemærkninger vedr' Return || true
set +e
wait "$pid"
echo "exit=$?" > "$ARTIFACTS/exit-code.txt"
DRIVE
chmod +x "$work/drive.sh"
# A bare X server of its own, as the sibling program's hand-over may run without a desktop.
X_WINDOWS="$here/x_windows.sh" PROGRAM="$program" CUSTOMER="$customer" ARTIFACTS="$artifacts" \
    timeout 300 bash "$here/with_window_manager.sh" --no-window-manager "$work/drive.sh"
code="$(cat "$artifacts/exit-code.txt")"
[ "$code" = "exit=0" ] || { echo "Kursvang sluttede med $code"; exit 1; }
[ ! -e "$work/demo/data/2016/10002.LCK" ] || { echo "låsefilen blev ikke slettet"; exit 1; }
# A close handed over by the sibling program recalculates and saves the customer.
[ "$(md5sum "$customer")" != "$before" ] || { echo "kunden blev ikke gemt ved afslutningen"; exit 1; }
echo "ok: skærmbillede i $artifacts/main-window.xwd"
