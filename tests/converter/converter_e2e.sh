#!/usr/bin/env bash
# KursvangKonverter on demo customers handed over as by the sibling tax
# program: the XML equals the expected file and is well-formed once wrapped
# in a root element, the customer file stays unchanged, and every failure
# ends with its own non-zero code and a last line that says why.
#   converter_e2e.sh <KursvangKonverter> <make-demo> <expected folder>
set -uo pipefail
converter="$1"
makedemo="$2"
expected="$3"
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

# Failures: each its own code and one last line.
run 5 /Q "/K=$data/77777.6D1" /W=4 /M=0 /X=99999
[ "$(tail -1 "$work/err.txt")" = "Kundefilen findes ikke: $data/77777.6D1" ] || fail "manglende fil: $(tail -1 "$work/err.txt")"
run 3 /Q "/K=$data/10002.6D1" /W=4 /M=9000 /X=9001
[ "$(tail -1 "$work/err.txt")" = "Versionen ligger uden for det overdragne interval." ] || fail "version: $(tail -1 "$work/err.txt")"
mv "$work/demo/program/libKalkyle.so" "$work/away.so"
run 4 /Q "/K=$data/10002.6D1" /W=4 /M=0 /X=99999
[ "$(tail -1 "$work/err.txt")" = "Programinstallationen er ikke komplet." ] || fail "installation: $(tail -1 "$work/err.txt")"
mv "$work/away.so" "$work/demo/program/libKalkyle.so"
# "/Q=..." counts as "/Q"; without "/Q" nothing is exported and the run still ends with 0.
rm -f "$HOME/.ostrim/VP/10001.xml"
run 0 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
[ ! -e "$HOME/.ostrim/VP/10001.xml" ] || fail "uden /Q blev der eksporteret"
run 0 /Q=1 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
[ -e "$HOME/.ostrim/VP/10001.xml" ] || fail "/Q=1 eksporterede ikke"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
