#!/usr/bin/env bash
# KursvangKonverter on demo customers handed over as by the sibling tax
# program: the XML equals the expected file and is well-formed once wrapped
# in a root element, the customer file stays unchanged, and every failure
# ends with its own non-zero code and a last line that says why.
# Also: a customer file of an older program (below version 680), a second
# instance, and settings under both programs' keys.
#   converter_e2e.sh <KursvangKonverter> <make-demo> <expected folder> <layout fixtures folder>
set -uo pipefail
converter="$1"
makedemo="$2"
expected="$3"
layouts="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null || exit 1
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
# No display and no network: the quiet run needs neither.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
data="$work/demo/data/2016"
failures=0
fail() { echo "FEJL: $*"; failures=$((failures + 1)); }

run() { # expected code, arguments...
    local want="$1"
    shift
    timeout 60 "$converter" "$@" >"$work/out.txt" 2>"$work/err.txt"
    local code=$?
    [ "$code" -eq "$want" ] || fail "$* gav $code, ventet $want: $(tail -1 "$work/err.txt")"
}

# Both programs' settings keys exist: the converter reads and writes its own
# key only (and migrates nothing); the other program's key stays as it was.
registry="$XDG_CONFIG_HOME/ostrim-zendrup/registry.ini"
mkdir -p "$(dirname "$registry")"
kursvang_key='[Software\Ostrim Zendrup\Kursvang 2016\Generel]'
converter_key='[Software\Ostrim Zendrup\Ostrim:Kursvang 2016\Generel]'
{
    printf '\n%s\n"LastOpendFileVer"=dword:00000000\n"Ejer"="Kursvang"\n' "$kursvang_key"
    printf '\n%s\n"LastOpendFileVer"=dword:0000007b\n"Ejer"="Konverter"\n' "$converter_key"
} >>"$registry"
section() { # the lines of one key's section
    awk -v key="$2" '$0 == key { on = 1; print; next } /^\[/ { on = 0 } on && NF' "$1"
}
kursvang_before="$(section "$registry" "$kursvang_key")"

# A couple and a company whose shares change taxation principle on load.
for customer in 10002 10003; do
    before="$(md5sum <"$data/$customer.6D1")"
    run 0 /Q "/K=$data/$customer.6D1" /W=4 /M=0 /X=99999 /noautomem
    xml="$HOME/.ostrim/VP/$customer.xml"
    [ -f "$xml" ] || { fail "$customer: ingen XML"; continue; }
    cmp -s "$xml" "$expected/$customer.xml" || fail "$customer: XML afviger fra $expected/$customer.xml"
    { printf '<?xml version="1.0" encoding="windows-1252"?>\n<Kunde>\n'; cat "$xml"; printf '</Kunde>\n'; } |
        xmllint --noout - || fail "$customer: XML er ikke velformet"
    [ "$(md5sum <"$data/$customer.6D1")" = "$before" ] || fail "$customer: kundefilen blev ændret"
    [ ! -e "$data/$customer.LCK" ] || fail "$customer: låsefil efterladt"
done

# The customer file of an older program (version 675, no principle-check flag),
# built from the byte layouts: read in memory, never written back. Its couple
# keeps "0101000000" for person 2's CPR number, the file's form of an empty
# one; the customer's own data belong to the sibling tax program and never
# refuse the conversion, whose XML is the expected one.
cp "$layouts/kundefil_v675.6D1" "$data/12345.6D1"
before="$(md5sum <"$data/12345.6D1")"
run 0 /Q "/K=$data/12345.6D1" /W=4 /M=0 /X=99999 /noautomem
[ ! -s "$work/err.txt" ] || fail "12345: $(cat "$work/err.txt")"
cmp -s "$HOME/.ostrim/VP/12345.xml" "$expected/12345.xml" || fail "12345: XML afviger fra $expected/12345.xml"
[ "$(md5sum <"$data/12345.6D1")" = "$before" ] || fail "12345: kundefilen blev ændret"
[ ! -e "$data/12345.LCK" ] || fail "12345: låsefil efterladt"

[ "$(section "$registry" "$kursvang_key")" = "$kursvang_before" ] ||
    fail "den anden programnøgle blev ændret: $(section "$registry" "$kursvang_key")"
# Each open resets "LastOpendFileVer" and the load records the version read (675 = 2a3 last).
section "$registry" "$converter_key" | grep -qx '"LastOpendFileVer"=dword:000002a3' ||
    fail "konverteren skrev ikke i sin egen nøgle: $(section "$registry" "$converter_key")"
section "$registry" "$converter_key" | grep -qx '"Ejer"="Konverter"' || fail "konverterens nøgle mistede en værdi"
section "$registry" '[Software\Ostrim Zendrup\Ostrim:Kursvang 2016\ProgramInfo]' | grep -q '^"InstalledIn"=' ||
    fail "konverteren skrev ikke sin installation i sin egen nøgle"

# A second instance ends at once with its own code; an instance of the other
# program does not stop the converter (each title has its own guard).
# The guard is named after the program file, in capitals.
lock="$XDG_RUNTIME_DIR/$(basename "$converter" | tr '[:lower:]' '[:upper:]').lock"
flock "$lock" timeout 60 "$converter" /Q "/K=$data/10002.6D1" /W=4 /M=0 /X=99999 >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 2 ] || fail "anden instans gav $code, ventet 2"
[ "$(tail -1 "$work/err.txt")" = "Programmet kører allerede: kundefilen $data/10002.6D1 er ikke konverteret." ] ||
    fail "anden instans: $(tail -1 "$work/err.txt")"
rm -f "$HOME/.ostrim/VP/10002.xml"
flock "$XDG_RUNTIME_DIR/KURSVANG.lock" timeout 60 "$converter" /Q "/K=$data/10002.6D1" /W=4 /M=0 /X=99999 \
    >"$work/out.txt" 2>"$work/err.txt" || fail "Kursvang kørende stoppede konverteren: $(tail -1 "$work/err.txt")"
cmp -s "$HOME/.ostrim/VP/10002.xml" "$expected/10002.xml" || fail "10002 ved siden af Kursvang: XML afviger"

# Failures: each its own code and one last line.
run 5 /Q "/K=$data/77777.6D1" /W=4 /M=0 /X=99999
[ "$(tail -1 "$work/err.txt")" = "Kundefilen findes ikke: $data/77777.6D1" ] || fail "manglende fil: $(tail -1 "$work/err.txt")"
run 3 /Q "/K=$data/10002.6D1" /W=4 /M=9000 /X=9001
[[ "$(tail -1 "$work/err.txt")" == "Versionen "*" ligger uden for det overdragne interval 9000..9001: kundefilen $data/10002.6D1 er ikke konverteret." ]] ||
    fail "version: $(tail -1 "$work/err.txt")"
mv "$work/demo/program/libKalkyle.so" "$work/away.so"
run 4 /Q "/K=$data/10002.6D1" /W=4 /M=0 /X=99999
[ "$(tail -1 "$work/err.txt")" = "Programinstallationen er ikke komplet: kundefilen $data/10002.6D1 er ikke konverteret." ] ||
    fail "installation: $(tail -1 "$work/err.txt")"
mv "$work/away.so" "$work/demo/program/libKalkyle.so"
# "/Q=..." counts as "/Q"; without "/Q" nothing is exported and the run still ends with 0, saying nothing on
# standard error, a missing file included.
rm -f "$HOME/.ostrim/VP/10001.xml"
run 0 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
[ ! -e "$HOME/.ostrim/VP/10001.xml" ] || fail "uden /Q blev der eksporteret"
[ ! -s "$work/err.txt" ] || fail "uden /Q: standard error: $(cat "$work/err.txt")"
run 0 "/K=$data/77777.6D1" /W=4 /M=0 /X=99999
[ ! -s "$work/err.txt" ] || fail "uden /Q, manglende fil: standard error: $(cat "$work/err.txt")"
run 0 /Q=1 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
[ -e "$HOME/.ostrim/VP/10001.xml" ] || fail "/Q=1 eksporterede ikke"

# A price set installed after the customers were saved (the year-end price of Kattegat Vind raised from 240
# to 300) reaches the XML as it reaches the window: the quiet run loads the local set as it stands, and the
# opening applies its automatic prices.
python3 - "$work/demo/program/XMLStamdata" <<'PY' || fail "nyt kurssæt kunne ikke installeres"
import os, shutil, struct, sys
folder = sys.argv[1]
link = os.path.join(folder, "aktuelt")
current = os.path.realpath(link) if os.path.isdir(link) else folder
new = os.path.join(folder, "kurssaet-e2e")
os.mkdir(new)
for name in os.listdir(current):
    if os.path.isfile(os.path.join(current, name)):
        shutil.copy(os.path.join(current, name), new)
data = os.path.join(new, "aktiedata.dat")
b = bytearray(open(data, "rb").read())
record = b.index(b"DK0030000013") // 789 * 789
december_2016 = record + 101 + 8 * ((2016 - 2009) * 12)
assert struct.unpack_from("<d", b, december_2016)[0] == 240.0, struct.unpack_from("<d", b, december_2016)
struct.pack_into("<d", b, december_2016, 300.0)
open(data, "wb").write(b)
os.symlink("kurssaet-e2e", link + ".ny")
os.rename(link + ".ny", link)
PY
before="$(md5sum <"$data/10002.6D1")"
run 0 /Q "/K=$data/10002.6D1" /W=4 /M=0 /X=99999
python3 - "$HOME/.ostrim/VP/10002.xml" <<'PY' || fail "10002 efter nyt kurssæt: XML'en har ikke de nye kurser"
import re, sys
xml = open(sys.argv[1], encoding="cp1252").read()
section = re.search(r'<Section id="APAktiePrObj" person="1">((?:(?!</Section>).)*DK0030000013(?:(?!</Section>).)*)</Section>',
                    xml, re.S).group(1)
fields = dict(re.findall(r'<Felt id="(\w+)">([^<]*)</Felt>', section))
print(fields["KursUltimo"], fields["KursVaerdiUltimo"])
assert fields["KursUltimo"] == "300" and fields["KursVaerdiUltimo"] == "21000", fields
PY
[ "$(md5sum <"$data/10002.6D1")" = "$before" ] || fail "10002 efter nyt kurssæt: kundefilen blev ændret"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
