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
for tool in xvfb-run xdotool xwd python3; do
    command -v "$tool" >/dev/null || { echo "mangler $tool (scripts/install-deps)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts" "$work/home" "$work/run"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
customer="$work/demo/data/2016/40001.6D1"
python3 -c 'import random, sys
r = random.Random(38)
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(50000)))' >"$customer"
before="$(md5sum <"$customer")"

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
"$PROGRAM" "/K=$CUSTOMER" /W=4 /M=0 /X=99999 &
pid=$!
wait_for() { # name pattern; the newest visible window of that name, waited for up to a minute
    local found=""
    for _ in $(seq 1 300); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)"
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
box="$(wait_for '^Fejl$')"
if [ -z "$box" ]; then
    echo "fejlboksen blev aldrig vist"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 0.5
xwd -root -silent >"$ARTIFACTS/unreadable-file.xwd"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
window="$(wait_for '^Kursvang 2016')"
if [ -z "$window" ]; then
    echo "hovedvinduet blev aldrig vist"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+f
sleep 0.5
xdotool key a
# "Afslut programmet?": Yes is the default button.
question="$(wait_for '^Bekræft$')"
if [ -z "$question" ]; then
    echo "spørgsmålet om at afslutte blev aldrig vist"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 0.5
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
# After a close handed over by the sibling program the transfer remarks may show once; OK ends them.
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
echo "exit=$?" >"$ARTIFACTS/unreadable-exit-code.txt"
DRIVE
chmod +x "$work/drive.sh"
PROGRAM="$program" CUSTOMER="$customer" ARTIFACTS="$artifacts" \
    timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$work/drive.sh"
code="$(cat "$artifacts/unreadable-exit-code.txt")"
[ "$code" = "exit=0" ] || { echo "Kursvang sluttede med $code"; exit 1; }
[ "$(md5sum <"$customer")" = "$before" ] || { echo "filen blev ændret"; exit 1; }
[ ! -e "$work/demo/data/2016/40001.LCK" ] || { echo "låsefilen blev ikke slettet"; exit 1; }
echo "ok"
