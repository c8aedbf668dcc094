#!/usr/bin/env bash
# KursvangKonverter on every kind of input a caller may hand over, as a table:
# the exit code, the one line on standard error, and no XML unless the exit
# is 0 (an XML of an earlier run is planted before every case and must be gone
# after a failure). The price server is configured and listening: a quiet run
# never contacts it. Also the environment of a run (no runtime folder, a second
# instance) and an XML folder that refuses its files.
#   converter_inputs.sh <KursvangKonverter> <make-demo> <layout fixtures folder> <failing calculation library>
#       <read-only folders library>
set -uo pipefail
converter="$1"
makedemo="$2"
layouts="$3"
faultlib="$4"
readonlylib="$5"
work="$(mktemp -d)"
listener=""
cleanup() {
    [ -n "$listener" ] && kill "$listener" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null || exit 1
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
data="$work/demo/data/2016"
vp="$HOME/.ostrim/VP"
mkdir -p "$vp"
failures=0
fail() { echo "FEJL: $*"; failures=$((failures + 1)); }

# A server that only counts the connections made to it.
python3 - "$work/port" "$work/connections" <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    c, _ = s.accept()
    with open(sys.argv[2], "a") as f:
        f.write("x\n")
    c.close()
PY
listener=$!
# Waits up to a minute for the file a helper writes: the machine may be busy.
wait_for_file() {
    local deadline=$((SECONDS + 60))
    until [ -s "$1" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
}
wait_for_file "$work/port"
port="$(cat "$work/port")"
mkdir -p "$XDG_CONFIG_HOME/ostrim-zendrup"
printf '\n[Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016\\Server]\n"KursServer"="http://127.0.0.1:%s"\n"VersionServer"="http://127.0.0.1:%s"\n' \
    "$port" "$port" >>"$XDG_CONFIG_HOME/ostrim-zendrup/registry.ini"

# Inputs: random bytes (the same each run), zeros, text, nothing, a file cut
# short, a file of the sibling program with master data only, a folder.
bytes() { # seed size
    python3 -c 'import random, sys
r = random.Random(int(sys.argv[1]))
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(int(sys.argv[2]))))' "$1" "$2"
}
bytes 1 5000 >"$data/30001.6D1"
bytes 2 37000 >"$data/30002.6D1"
bytes 3 100000 >"$data/30003.6D1"
head -c 20000 /dev/zero >"$data/30004.6D1"
for i in $(seq 1 20); do printf 'Kunde 30005, linje %d: dette er en tekstfil.\r\n' "$i"; done >"$data/30005.6D1"
: >"$data/30006.6D1"
size="$(stat -c %s "$data/10002.6D1")"
head -c $((size / 2)) "$data/10002.6D1" >"$data/30007.6D1"
cp "$layouts/stamdata_new_file.prvd" "$data/30008.6D1"
mkdir "$data/30009.6D1"
mkfifo "$data/30011.6D1"
ln -s "$HOME/.ostrim/KursvangKonverter.RIP" "$HOME/.ostrim/KursvangKonverter.RIP"

# One case: exit code, the expected line (a glob pattern), the customer ("-"
# when none is handed over), the arguments. An earlier XML of the customer is
# there before the run. The run is started through "${runner[@]}" when set.
runner=()
check() {
    local want="$1" line="$2" customer="$3"
    shift 3
    local xml="$vp/$customer.xml"
    [ "$customer" = "-" ] && xml="$work/none.xml"
    echo "gammel eksport" >"$xml"
    local before=""
    [ -f "$data/$customer.6D1" ] && before="$(md5sum <"$data/$customer.6D1")"
    "${runner[@]}" env ${preload:+LD_PRELOAD="$preload"} timeout 60 "$converter" /Q "$@" \
        >"$work/out.txt" 2>"$work/err.txt"
    local code=$?
    local label="$customer $*"
    [ "$code" -eq "$want" ] || fail "$label: kode $code, ventet $want"
    [ "$(wc -l <"$work/err.txt")" -eq $([ "$want" -eq 0 ] && echo 0 || echo 1) ] ||
        fail "$label: standard error: $(cat "$work/err.txt")"
    # shellcheck disable=SC2053
    [[ "$(cat "$work/err.txt")" == $line ]] || fail "$label: linjen '$(cat "$work/err.txt")', ventet '$line'"
    if [ "$want" -eq 0 ]; then
        [ -f "$xml" ] && [ "$(cat "$xml")" != "gammel eksport" ] || fail "$label: ingen ny XML"
    elif [ "$customer" != "-" ]; then
        [ ! -e "$xml" ] || fail "$label: XML efterladt: $(head -c 60 "$xml")"
    fi
    [ ! -f "$data/$customer.6D1" ] || [ "$(md5sum <"$data/$customer.6D1")" = "$before" ] ||
        fail "$label: kundefilen blev ændret"
    [ ! -e "$data/$customer.LCK" ] || fail "$label: låsefil efterladt"
}

preload=""
hand="/W=4 /M=0 /X=99999"
notcustomer=" er ikke en kundefil og kan ikke åbnes."
# shellcheck disable=SC2086
{
    # code line customer arguments
    check 6 "Filen $data/30001.6D1$notcustomer" 30001 "/K=$data/30001.6D1" $hand
    check 6 "Filen $data/30002.6D1$notcustomer" 30002 "/K=$data/30002.6D1" $hand
    check 6 "Filen $data/30003.6D1$notcustomer" 30003 "/K=$data/30003.6D1" $hand
    check 6 "Filen $data/30004.6D1$notcustomer" 30004 "/K=$data/30004.6D1" $hand
    check 6 "Filen $data/30005.6D1$notcustomer" 30005 "/K=$data/30005.6D1" $hand
    check 6 "Filen 30006.6D1 er ufuldstændig: *" 30006 "/K=$data/30006.6D1" $hand
    check 1 "Kundefilen $data/30007.6D1 kunne ikke læses: Filen 30007.6D1 er beskadiget: *" 30007 \
        "/K=$data/30007.6D1" $hand
    check 6 "Kundefilen $data/30008.6D1 indeholder ingen værdipapirdata og kan ikke konverteres til XML." 30008 \
        "/K=$data/30008.6D1" $hand
    check 6 "Filen $data/30009.6D1 er et bibliotek og ikke en kundefil." 30009 "/K=$data/30009.6D1" $hand
    check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand
    # A device and a named pipe are no customer files; the pipe is never opened, so nothing waits on it.
    check 6 "Filen /dev/zero er ikke en almindelig fil og ikke en kundefil." zero /K=/dev/zero $hand
    check 6 "Filen $data/30011.6D1 er ikke en almindelig fil og ikke en kundefil." 30011 "/K=$data/30011.6D1" $hand
    needs="konverteringen af kundefilen $data/10002.6D1 kræver /W=4."
    check 8 "Startkoden mangler: $needs" 10002 "/K=$data/10002.6D1" /M=0 /X=99999
    check 8 "Startkoden er tom (/W=): $needs" 10002 "/K=$data/10002.6D1" /W= /M=0 /X=99999
    check 8 "Startkoden /W=5 kan ikke konverteres: $needs" 10002 "/K=$data/10002.6D1" /W=5 /M=0 /X=99999
    # Only "4" itself: a code that merely begins with it is another code.
    check 8 "Startkoden /W=45 kan ikke konverteres: $needs" 10002 "/K=$data/10002.6D1" /W=45 /M=0 /X=99999
    check 5 "Der er ikke overdraget nogen kundefil (/K=... og /W=4)." - $hand
    notconverted="kundefilen $data/10002.6D1 er ikke konverteret."
    check 3 "Versionen * ligger uden for det overdragne interval 9000..9001: $notconverted" 10002 \
        "/K=$data/10002.6D1" /W=4 /M=9000 /X=9001
    check 3 "Versionen * ligger uden for det overdragne interval 0..1: $notconverted" 10002 \
        "/K=$data/10002.6D1" /W=4 /M=0 /X=1
    # The crash file's path loops: the run goes on.
    check 0 "" 10002 "/K=$data/10002.6D1" $hand
}
# Another converter is running: the earlier XML is gone all the same.
runner=(flock "$XDG_RUNTIME_DIR/$(basename "$converter" | tr '[:lower:]' '[:upper:]').lock")
check 2 "Programmet kører allerede: $notconverted" 10002 "/K=$data/10002.6D1" $hand
# Without a runtime folder (cron, a service, ssh without a session) Qt adds
# nothing to the one line, nor writes one after a success.
mkdir -p "$work/tmp"
runner=(env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp")
check 0 "" 10001 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand
runner=()

# A customer file handed over from the XML folder under the XML's name is
# neither removed nor written over.
cp "$data/10002.6D1" "$vp/30012.xml"
before="$(md5sum <"$vp/30012.xml")"
timeout 60 "$converter" /Q "/K=$vp/30012.xml" $hand >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 1 ] || fail "kundefil i XML-mappen: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "Kundefilen $vp/30012.xml kan ikke konverteres: XML-filen $vp/30012.xml ville erstatte den." ] ||
    fail "kundefil i XML-mappen: linjen '$(cat "$work/err.txt")'"
[ -f "$vp/30012.xml" ] && [ "$(md5sum <"$vp/30012.xml")" = "$before" ] || fail "kundefilen i XML-mappen blev ændret"
rm -f "$vp/30012.xml"

# An XML folder that refuses to remove the earlier XML: the run ends with 1,
# says so, and the earlier XML (which cannot be helped) is all that stays.
rm -f "$vp"/*
echo "gammel eksport" >"$vp/10002.xml"
chmod a-w "$vp"
LD_PRELOAD="$readonlylib" timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand >"$work/out.txt" 2>"$work/err.txt"
code=$?
chmod u+w "$vp"
[ "$code" -eq 1 ] || fail "skrivebeskyttet XML-mappe: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "Den tidligere XML-fil $vp/10002.xml kunne ikke fjernes (Permission denied): $notconverted" ] ||
    fail "skrivebeskyttet XML-mappe: linjen '$(cat "$work/err.txt")'"
[ "$(ls "$vp")" = "10002.xml" ] && [ "$(cat "$vp/10002.xml")" = "gammel eksport" ] ||
    fail "skrivebeskyttet XML-mappe: $(ls "$vp")"

# An XML that cannot be written (its folder is a file): the line says why, once, in the words of the
# system's C library for the run's language (Danish on a Danish desktop).
not_a_directory="$(python3 -c 'import errno, locale, os; locale.setlocale(locale.LC_ALL, ""); print(os.strerror(errno.ENOTDIR))')"
mv "$vp" "$work/vp"
echo "ingen mappe" >"$vp"
timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 1 ] || fail "XML-mappen er en fil: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "XML-filen $vp/10002.xml kunne ikke skrives: $not_a_directory" ] ||
    fail "XML-mappen er en fil: linjen '$(cat "$work/err.txt")'"
rm "$vp"
mv "$work/vp" "$vp"

# A calculation of the export fails: nothing is written.
preload="$faultlib"
check 7 \
    "Eksporten af $data/10002.6D1 er ufuldstændig, og der er ikke skrevet nogen XML. Mangler: overførselstallene til skatteprogrammet (*)" \
    10002 "/K=$data/10002.6D1" $hand

# No run asked the server for anything; one connection proves it listened.
[ ! -e "$work/connections" ] || fail "konverteren gik på nettet: $(wc -l <"$work/connections") forbindelser"
exec 3<>"/dev/tcp/127.0.0.1/$port" && exec 3>&-
wait_for_file "$work/connections"
[ "$(wc -l <"$work/connections" 2>/dev/null)" = 1 ] || fail "serveren lyttede ikke"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
