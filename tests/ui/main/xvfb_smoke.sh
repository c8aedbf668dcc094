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
for tool in xvfb-run xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "mangler $tool (scripts/install-deps)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts" "$work/home" "$work/run"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null
# The real window system, whatever the calling shell chose.
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
customer="$work/demo/data/2016/10002.6D1"
before="$(md5sum "$customer")"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
"$PROGRAM" "/K=$CUSTOMER" /W=4 /M=0 /X=99999 &
pid=$!
window=""
# Each wait lasts up to a minute: the machine may be busy with other builds and tests.
for _ in $(seq 1 300); do
    window="$(xdotool search --onlyvisible --name '^Kursvang 2016' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "hovedvinduet blev aldrig vist"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 1
xwd -root -silent > "$ARTIFACTS/main-window.xwd"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+f
sleep 0.5
xdotool key a
# "Afslut programmet?" answers Yes with the default button.
box=""
for _ in $(seq 1 300); do
    box="$(xdotool search --onlyvisible --name '^Bekræft$' 2>/dev/null | head -1 || true)"
    [ -n "$box" ] && break
    sleep 0.2
done
if [ -z "$box" ]; then
    echo "spørgsmålet om at afslutte blev aldrig vist"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 0.5
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
# After a close handed over by the sibling program the transfer remarks show once; OK ends them.
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    remarks="$(xdotool search --onlyvisible --name '^Bemærkninger vedr' 2>/dev/null | head -1 || true)"
    if [ -n "$remarks" ]; then
        sleep 0.5
        xdotool windowfocus --sync "$remarks" 2>/dev/null || true
        # The window may close between the search and the key press: press
        # again on the next round while the program still runs.
        xdotool key --window "$remarks" Return 2>/dev/null || true
    fi
    sleep 0.2
done
set +e
wait "$pid"
echo "exit=$?" > "$ARTIFACTS/exit-code.txt"
DRIVE
chmod +x "$work/drive.sh"
PROGRAM="$program" CUSTOMER="$customer" ARTIFACTS="$artifacts" \
    timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$work/drive.sh"
code="$(cat "$artifacts/exit-code.txt")"
[ "$code" = "exit=0" ] || { echo "Kursvang sluttede med $code"; exit 1; }
[ ! -e "$work/demo/data/2016/10002.LCK" ] || { echo "låsefilen blev ikke slettet"; exit 1; }
# A close handed over by the sibling program recalculates and saves the customer.
[ "$(md5sum "$customer")" != "$before" ] || { echo "kunden blev ikke gemt ved afslutningen"; exit 1; }
echo "ok: skærmbillede i $artifacts/main-window.xwd"
