#!/usr/bin/env bash
# KursvangKonverter on every kind of input a caller may hand over, as a table:
# the exit code, the one line on standard error, and no XML unless the exit
# is 0 (an XML of an earlier run is planted before every case and must be gone
# after a failure, or untouched after a refused run). The price server is
# configured and listening: a quiet run never contacts it. Also the
# environment of a run (relative names from the working folder, no runtime
# folder, no home, a second instance, several converters at once on one
# customer) and an XML folder that refuses its files.
#   converter_inputs.sh <KursvangKonverter> <make-demo> <layout fixtures folder> <failing calculation library>
#       <read-only folders library> <user home library>
set -uo pipefail
converter="$1"
makedemo="$2"
layouts="$3"
faultlib="$4"
readonlylib="$5"
userhomelib="$6"
work="$(mktemp -d)"
listener=""
cleanup() {
    [ -n "$listener" ] && kill "$listener" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run" "$work/tmp"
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
# The system's own words for an error, in the run's language (Danish on a Danish desktop), as the converter
# gives them after its own line.
system_words() { python3 -c 'import errno, locale, os, sys; locale.setlocale(locale.LC_ALL, ""); print(os.strerror(getattr(errno, sys.argv[1])))' "$1"; }
permission_denied="$(system_words EACCES)"
not_a_directory="$(system_words ENOTDIR)"
link_loop="$(system_words ELOOP)"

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
# short, a file of the sibling program with master data only, a folder, a
# damaged customer file.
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
# The couple's file with one byte changed, as it once gave the stream reader's own text.
cp "$(dirname "$0")/../fuzz/corpus/customer-file/flipped-class-id" "$data/30013.6D1"
# Karen Holm's sale of 80 Kattegat of the 150 she holds, made a sale of 200 by
# hand: 50 more than she holds.
python3 - "$data/10001.6D1" "$data/40001.6D1" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
sale = struct.pack("<d", -80.0) * 2
at = b.index(sale, b.index(b"DK0030000013"))
b[at:at + len(sale)] = struct.pack("<d", -200.0) * 2
open(sys.argv[2], "wb").write(b)
PY
# Karen Holm's file with the code of her Kattegat share made one of the wrong form throughout.
python3 - "$data/10001.6D1" "$data/40002.6D1" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(b.replace(b"DK0030000013", b"DK003000001#"))
PY
# The couple's file as a newer program would write it: its customer block of version 999.
python3 - "$data/10002.6D1" "$data/30014.6D1" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
header = b.index(b"ANLAEG")
at = b.rindex(struct.pack("<i", 716), header - 16, header)
b[at:at + 4] = struct.pack("<i", 999)
open(sys.argv[2], "wb").write(b)
PY
# The couple of an older program's file (version 675), without a CPR number for person 2.
cp "$layouts/kundefil_v675.6D1" "$data/12345.6D1"
# A file the user may read but not write, one the user may not read, one in a folder the user may not
# enter, and a loop of links.
cp "$data/10001.6D1" "$data/30015.6D1"
chmod 444 "$data/30015.6D1"
cp "$data/10001.6D1" "$data/30016.6D1"
chmod 000 "$data/30016.6D1"
mkdir "$data/laast"
cp "$data/10001.6D1" "$data/laast/30017.6D1"
chmod 000 "$data/laast"
ln -s 30019.6D1 "$data/30018.6D1"
ln -s 30018.6D1 "$data/30019.6D1"
# A link to the data folder: a ".." after it leads where the link leads.
ln -s "$data" "$work/datalink"
# A customer file whose name, and so its XML's, is near the longest a name may be (250 bytes).
long="$(printf 'L%.0s' $(seq 1 246))"
cp "$data/10001.6D1" "$data/$long.6D1"
ln -s "$HOME/.ostrim/KursvangKonverter.RIP" "$HOME/.ostrim/KursvangKonverter.RIP"

# One case: exit code, the expected line (a glob pattern; lines, when the run
# says more, and none for a run that says nothing), the customer ("-" when
# none is handed over), the arguments. An earlier XML of the customer is
# there before the run. The run is started through "${runner[@]}" when set,
# in the folder "$folder" when set; with kept=1 it is refused before it may
# change anything, so the earlier XML must be there as it was.
runner=()
folder=""
kept=0
check() {
    local want="$1" line="$2" customer="$3"
    shift 3
    local xml="$vp/$customer.xml"
    [ "$customer" = "-" ] && xml="$work/none.xml"
    echo "gammel eksport" >"$xml"
    local before=""
    [ -f "$data/$customer.6D1" ] && before="$(md5sum <"$data/$customer.6D1")"
    (cd "${folder:-.}" &&
        "${runner[@]}" env ${preload:+LD_PRELOAD="$preload"} timeout 60 "$converter" /Q "$@") \
        >"$work/out.txt" 2>"$work/err.txt"
    local code=$?
    local label="$customer $*"
    [ "$code" -eq "$want" ] || fail "$label: kode $code, ventet $want"
    [ "$(wc -l <"$work/err.txt")" -eq $([ -z "$line" ] && echo 0 || printf '%s\n' "$line" | wc -l) ] ||
        fail "$label: standard error: $(cat "$work/err.txt")"
    # shellcheck disable=SC2053
    [[ "$(cat "$work/err.txt")" == $line ]] || fail "$label: linjen '$(cat "$work/err.txt")', ventet '$line'"
    if [ "$want" -eq 0 ]; then
        [ -f "$xml" ] && [ "$(cat "$xml")" != "gammel eksport" ] || fail "$label: ingen ny XML"
    elif [ "$kept" = 1 ]; then
        [ "$(cat "$xml")" = "gammel eksport" ] || fail "$label: den tidligere XML blev ændret"
    elif [ "$customer" != "-" ]; then
        [ ! -e "$xml" ] || fail "$label: XML efterladt: $(head -c 60 "$xml")"
    fi
    [ ! -f "$data/$customer.6D1" ] || [ "$(md5sum <"$data/$customer.6D1")" = "$before" ] ||
        fail "$label: kundefilen blev ændret"
    [ ! -e "$data/$customer.LCK" ] || fail "$label: låsefil efterladt"
    ! ls -a "$vp" | grep -q -F '.~kv' || fail "$label: arbejdsfil efterladt: $(ls -a "$vp")"
}

preload=""
hand="/W=4 /M=0 /X=99999"
# Every refusal of an opening keeps its own reason and ends the same way.
notopened="Kunden er ikke åbnet, og filen er ikke ændret."
notcustomer=" er ikke en kundefil. $notopened"
# shellcheck disable=SC2086
{
    # code line customer arguments
    check 6 "Filen $data/30001.6D1$notcustomer" 30001 "/K=$data/30001.6D1" $hand
    check 6 "Filen $data/30002.6D1$notcustomer" 30002 "/K=$data/30002.6D1" $hand
    check 6 "Filen $data/30003.6D1$notcustomer" 30003 "/K=$data/30003.6D1" $hand
    check 6 "Filen $data/30004.6D1$notcustomer" 30004 "/K=$data/30004.6D1" $hand
    check 6 "Filen $data/30005.6D1$notcustomer" 30005 "/K=$data/30005.6D1" $hand
    check 6 "Kundefilen $data/30006.6D1 kan ikke konverteres: Filen 30006.6D1 er ufuldstændig: * $notopened" 30006 \
        "/K=$data/30006.6D1" $hand
    check 1 "Kundefilen $data/30007.6D1 kunne ikke læses: Filen 30007.6D1 er beskadiget: * $notopened" 30007 \
        "/K=$data/30007.6D1" $hand
    check 1 "Kundefilen $data/30013.6D1 kunne ikke læses: Filen 30013.6D1 er beskadiget: kundens værdipapirdata kan ikke læses. $notopened" \
        30013 "/K=$data/30013.6D1" $hand
    check 6 "Kundefilen $data/30008.6D1 indeholder ingen værdipapirdata og kan ikke konverteres til XML." 30008 \
        "/K=$data/30008.6D1" $hand
    check 6 "Filen $data/30009.6D1 er et bibliotek og ikke en kundefil." 30009 "/K=$data/30009.6D1" $hand
    check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand
    # A relative name is the working folder's file, as at any shell; a name in
    # another case is the customer file the window opens under it.
    folder="$data" check 0 "" 10001 /K=10001.6D1 $hand
    folder="$data/.." check 0 "" 10002 /K=./2016/10002.6D1 $hand
    folder="$data" check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 /K=30010.6D1 $hand
    check 0 "" 10001 "/K=$data/10001.6d1" $hand
    folder="$data" check 0 "" 10003 /K=10003.6d1 $hand
    check 1 "Kundefilen $data/30014.6D1 kunne ikke læses: Kundefilen 30014.6D1 indeholder kundedata fra en nyere programversion (version 999) og kan ikke åbnes med dette program. $notopened" \
        30014 "/K=$data/30014.6D1" $hand
    # A sale beyond the holding makes the figures wrong: no XML, and the line
    # says so in one sentence that names the security, without what the
    # window tells the user to edit.
    check 9 "Kundefilen $data/40001.6D1 kan ikke konverteres: beholdningen pr. 17-05-2016 for person 1 på aktie DK0030000013 Kattegat Vind A/S bliver negativ: der er solgt mere, end der var købt." \
        40001 "/K=$data/40001.6D1" $hand
    # Anything else the window's checks would ask of the user converts as the
    # file holds it: a share code of the wrong form.
    check 0 "" 40002 "/K=$data/40002.6D1" $hand
    # A couple of an older program whose person 2 has no CPR number: the
    # customer's own data belong to the sibling tax program and never refuse it.
    check 0 "" 12345 "/K=$data/12345.6D1" $hand
    # A name that names a folder says so, and a ".." step after a folder goes
    # from the line, which names the file with its whole path.
    folder="$data" check 6 "Filen $data er et bibliotek og ikke en kundefil." - /K=. $hand
    folder="$data" check 6 "Filen $data er et bibliotek og ikke en kundefil." - /K=./ $hand
    folder="$data" check 6 "Filen $(dirname "$data") er et bibliotek og ikke en kundefil." - /K=.. $hand
    check 6 "Filen / er et bibliotek og ikke en kundefil." - /K=/ $hand
    folder="$data" check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 /K=../2016/30010.6D1 $hand
    # The same in a whole path, which names the same file; after a link the step stays.
    check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/../2016/30010.6D1" $hand
    check 0 "" 10001 "/K=$data/../2016/10001.6D1" $hand
    check 5 "Kundefilen findes ikke: $work/datalink/../2016/30010.6D1" 30010 \
        "/K=$work/datalink/../2016/30010.6D1" $hand
    # A ".." after a file leads nowhere: no such file, and no folder either.
    check 5 "Kundefilen findes ikke: $data/10001.6D1/.." - "/K=$data/10001.6D1/.." $hand
    folder="$data" check 5 "Kundefilen findes ikke: $data/10001.6D1/.." - /K=10001.6D1/.. $hand
    # A name near the longest is converted (its work file's name is cut to fit);
    # one longer than any name a file may have names no file.
    check 0 "" "$long" "/K=$data/$long.6D1" $hand
    check 5 "Kundefilen findes ikke (navnet er for langt): $data/${long}LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL.6D1" \
        - "/K=$data/${long}LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL.6D1" $hand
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
    # A file that cannot be opened says why, and that nothing was opened or changed.
    check 1 "Kundefilen $data/30015.6D1 er skrivebeskyttet: Du forsøger at åbne en kundefil der er skrivebeskyttet, dette er desværre ikke muligt. Fjern skrivebeskyttelsen og prøv igen. $notopened" \
        30015 "/K=$data/30015.6D1" $hand
    check 1 "Kundefilen $data/30018.6D1 kan ikke læses: $link_loop. $notopened" 30018 "/K=$data/30018.6D1" $hand
}
# A file the user may not read, and one in a folder the user may not enter: as root, the files belong to
# another user, whom a user namespace does not map.
runner=()
if [ "$(id -u)" = 0 ]; then
    chown 1234:1234 "$data/30016.6D1" "$data/laast" 2>/dev/null
    runner=(unshare -r)
fi
if [ "$(id -u)" != 0 ] || { [ "$(stat -c %u "$data/30016.6D1")" = 1234 ] && unshare -r true 2>/dev/null; }; then
    check 1 "Kundefilen $data/30016.6D1 kan ikke læses: $permission_denied. $notopened" 30016 \
        "/K=$data/30016.6D1" $hand
    check 1 "Kundefilen $data/laast/30017.6D1 kan ikke læses: $permission_denied. $notopened" - \
        "/K=$data/laast/30017.6D1" $hand
else
    echo "Springer filer uden læseadgang over: unshare eller chown er ikke tilladt her."
fi
runner=()
chmod 755 "$data/laast"
rm -f "$data/30018.6D1" "$data/30019.6D1"
# Another converter is running: the refused run changes nothing in the XML folder.
runner=(flock "$XDG_RUNTIME_DIR/$(basename "$converter" | tr '[:lower:]' '[:upper:]').lock")
kept=1 check 2 "Programmet kører allerede: $notconverted" 10002 "/K=$data/10002.6D1" $hand
# A runtime folder that is no folder is passed over: no converter runs, so none is said to.
echo "ingen mappe" >"$work/runfile"
runner=(env XDG_RUNTIME_DIR="$work/runfile" TMPDIR="$work/tmp")
check 0 "" 10002 "/K=$data/10002.6D1" $hand
# Without a runtime folder (cron, a service, ssh without a session) Qt adds
# nothing to the one line, nor writes one after a success.
runner=(env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp")
check 0 "" 10001 "/K=$data/10001.6D1" /W=4 /M=0 /X=99999
check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand
runner=()

# Another program holds the customer file, as a program that knows nothing of
# our share locks does: a POSIX lock on the whole file, on its first 100 bytes
# or on every data byte, an OFD lock, a `flock`. A writer's lock is
# waited for as long as a save waits, then told in Danish; a reader's read
# lock keeps no reader out. The holder signals on its standard output once it
# holds the lock and lets go when its standard input closes (or after five
# minutes); every run is bounded by check's timeout.
cat >"$work/hold.py" <<'PY'
import fcntl, os, signal, struct, sys
kind, how, path = sys.argv[1:4]
signal.alarm(300)
fd = os.open(path, os.O_RDWR if how == "write" else os.O_RDONLY)
if kind == "posix":
    fcntl.lockf(fd, fcntl.LOCK_EX if how == "write" else fcntl.LOCK_SH)
elif kind == "range":
    fcntl.lockf(fd, fcntl.LOCK_EX if how == "write" else fcntl.LOCK_SH, 100, 0)
elif kind == "data":
    fcntl.lockf(fd, fcntl.LOCK_EX if how == "write" else fcntl.LOCK_SH, os.fstat(fd).st_size, 0)
elif kind == "flock":
    fcntl.flock(fd, fcntl.LOCK_EX if how == "write" else fcntl.LOCK_SH)
else:
    lock = fcntl.F_WRLCK if how == "write" else fcntl.F_RDLCK
    fcntl.fcntl(fd, getattr(fcntl, "F_OFD_SETLK", 37), struct.pack("hh4xqqi4x", lock, os.SEEK_SET, 0, 0, 0))
print("holder", flush=True)
sys.stdin.read()
PY
inuse="Kundefilen $data/10001.6D1 kunne ikke læses: Kundefilen 10001.6D1 er i brug af et andet program og kunne ikke åbnes, heller ikke efter 5 sekunder. Den er ikke konverteret, og der ligger ingen XML-fil af den: konverter igen, når det andet program er færdigt med filen."
for held in "posix write" "ofd write" "range write" "data write" "flock write" "posix read" "ofd read" \
    "range read" "flock read"; do
    read -r kind how <<<"$held"
    coproc HOLDER { exec python3 "$work/hold.py" "$kind" "$how" "$data/10001.6D1"; }
    holder_in="${HOLDER[1]}"
    signal=""
    read -r -t 60 -u "${HOLDER[0]}" signal
    [ "$signal" = holder ] || fail "$held: låsen blev ikke taget"
    started=$SECONDS
    if [ "$how" = write ]; then
        check 1 "$inuse" 10001 "/K=$data/10001.6D1" $hand
    else
        check 0 "" 10001 "/K=$data/10001.6D1" $hand
    fi
    [ $((SECONDS - started)) -le 30 ] || fail "$held: kørslen tog $((SECONDS - started)) s"
    exec {holder_in}>&-
    wait "$HOLDER_PID"
done

# Another program holds the settings' lock file as long as it likes: the run
# waits for the settings no longer than the README's 5 seconds in all, writes
# no further setting once one was given up, and converts; with the customer
# file held too, it waits for that as for any held file and says so (the
# README's 10 seconds in all).
settings_lock="$XDG_CONFIG_HOME/ostrim-zendrup/registry.ini.lock"
touch "$settings_lock"
mkfifo "$work/settings-release"
python3 "$work/hold.py" posix write "$settings_lock" <"$work/settings-release" >"$work/settings-held" &
settings_pid=$!
exec {settings_release}>"$work/settings-release"
wait_for_file "$work/settings-held"
[ "$(cat "$work/settings-held")" = holder ] || fail "indstillingernes lås blev ikke taget"
started=$SECONDS
check 0 "" 10002 "/K=$data/10002.6D1" $hand
[ $((SECONDS - started)) -le 15 ] || fail "holdt indstillingslås: kørslen tog $((SECONDS - started)) s"
started=$SECONDS
check 5 "Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand
[ $((SECONDS - started)) -le 15 ] || fail "holdt indstillingslås, manglende fil: $((SECONDS - started)) s"
coproc HOLDER { exec python3 "$work/hold.py" posix write "$data/10001.6D1"; }
holder_in="${HOLDER[1]}"
signal=""
read -r -t 60 -u "${HOLDER[0]}" signal
[ "$signal" = holder ] || fail "kundefilens lås blev ikke taget"
started=$SECONDS
check 1 "$inuse" 10001 "/K=$data/10001.6D1" $hand
[ $((SECONDS - started)) -le 20 ] || fail "holdt indstillingslås og kundefil: $((SECONDS - started)) s"
exec {holder_in}>&-
wait "$HOLDER_PID"
exec {settings_release}>&-
wait "$settings_pid"

# A standard error that no one reads (a pipe whose reader is gone) loses the line, never the run's code.
code="$(python3 - "$converter" /Q "/K=$data/30010.6D1" $hand <<'PY'
import os, subprocess, sys
reader, writer = os.pipe()
os.close(reader)
print(subprocess.run(sys.argv[1:], stderr=writer, timeout=60).returncode)
PY
)"
[ "$code" = 5 ] || fail "standard error uden læser: kode $code, ventet 5"

# Settings that cannot be written (a read-only folder, a disk without free
# inodes, another user's folder) are no damaged customer: a conversion needs
# no setting written and converts. A text log ("/logfile") in such a folder is
# told once on standard error, and the run goes on and ends with its own code.
cp -a "$XDG_CONFIG_HOME" "$work/config-copy"
cp -a "$XDG_CONFIG_HOME" "$work/config-foreign"
chown -R 1234:1234 "$work/config-foreign" 2>/dev/null
mkdir -p "$work/config-full"
read_only=(unshare -m sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$@"'
    "$XDG_CONFIG_HOME")
full=(unshare -m sh -c 'mount -t tmpfs -o size=4m,nr_inodes=64 kursvang-fuld "$0" && cp -a "$1/." "$0/" &&
    i=0 && while cp /dev/null "$0/fyld$i" 2>/dev/null; do i=$((i + 1)); done && shift && exec env XDG_CONFIG_HOME="$0" "$@"'
    "$work/config-full" "$work/config-copy")
foreign=(env XDG_CONFIG_HOME="$work/config-foreign" unshare -r)
if [ "$(stat -c %u "$work/config-foreign")" = 1234 ] && "${read_only[@]}" true 2>/dev/null &&
    "${full[@]}" true 2>/dev/null && "${foreign[@]}" true 2>/dev/null; then
    for settings in read_only full foreign; do
        case "$settings" in
        read_only) runner=("${read_only[@]}") folder_of_log="$XDG_CONFIG_HOME" why="$(system_words EROFS)" ;;
        full) runner=("${full[@]}") folder_of_log="$work/config-full" why="$(system_words ENOSPC)" ;;
        foreign) runner=("${foreign[@]}") folder_of_log="$work/config-foreign" why="$(system_words EACCES)" ;;
        esac
        log="Loggen $folder_of_log/Ostrim Zendrup/Ostrim Kursvang 2016/*/LOG.TXT kan ikke skrives ($why); kørslen fortsætter uden log."
        check 0 "" 10002 "/K=$data/10002.6D1" $hand
        check 0 "$log" 10002 "/K=$data/10002.6D1" $hand /logfile
        check 5 "$log
Kundefilen findes ikke: $data/30010.6D1" 30010 "/K=$data/30010.6D1" $hand /logfile
    done
    runner=()
else
    echo "Springer indstillinger uden skriveadgang over: unshare eller chown er ikke tilladt her."
fi
# A log that can be written is written, one for the whole run; one that is a folder is told once, and the
# run converts.
find "$XDG_CONFIG_HOME/Ostrim Zendrup" -name LOG.TXT -delete 2>/dev/null
check 0 "" 10002 "/K=$data/10002.6D1" $hand /logfile
logfile="$(find "$XDG_CONFIG_HOME/Ostrim Zendrup" -name LOG.TXT)"
[ "$(printf '%s\n' "$logfile" | wc -l)" = 1 ] && [ -s "$logfile" ] || fail "/logfile: logge skrevet: '$logfile'"
[[ "$logfile" == "$XDG_CONFIG_HOME/Ostrim Zendrup/Ostrim Kursvang 2016/"*/LOG.TXT ]] ||
    fail "/logfile: loggen ligger ikke i konverterens mappe: $logfile"
rm -f "$logfile"
mkdir -p "$logfile"
check 0 "Loggen $logfile kan ikke skrives ($(system_words EISDIR)); kørslen fortsætter uden log." 10002 \
    "/K=$data/10002.6D1" $hand /logfile
rmdir "$logfile"

# A customer file handed over from the XML folder under the XML's name is
# neither removed nor written over, named in full or from the XML folder itself.
cp "$data/10002.6D1" "$vp/30012.xml"
before="$(md5sum <"$vp/30012.xml")"
for name in "$vp/30012.xml" 30012.xml ./30012.xml; do
    (cd "$vp" && timeout 60 "$converter" /Q "/K=$name" $hand) >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    [ "$code" -eq 1 ] || fail "kundefil i XML-mappen ($name): kode $code, ventet 1"
    [ "$(cat "$work/err.txt")" = "Kundefilen $vp/30012.xml kan ikke konverteres: XML-filen $vp/30012.xml ville erstatte den." ] ||
        fail "kundefil i XML-mappen ($name): linjen '$(cat "$work/err.txt")'"
    [ -f "$vp/30012.xml" ] && [ "$(md5sum <"$vp/30012.xml")" = "$before" ] ||
        fail "kundefilen i XML-mappen blev ændret ($name)"
done
rm -f "$vp/30012.xml"

# The converter on 10002 with a read-only XML folder (read-only to root too); its exit in $code.
readonly_run() {
    chmod a-w "$vp"
    LD_PRELOAD="$readonlylib" timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    chmod u+w "$vp"
}

# An XML folder that refuses to remove the earlier XML: the run ends with 1,
# says so, and the earlier XML (which cannot be helped) is all that stays.
rm -f "$vp"/*
echo "gammel eksport" >"$vp/10002.xml"
readonly_run
[ "$code" -eq 1 ] || fail "skrivebeskyttet XML-mappe: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "Den tidligere XML-fil $vp/10002.xml kunne ikke fjernes ($permission_denied): $notconverted" ] ||
    fail "skrivebeskyttet XML-mappe: linjen '$(cat "$work/err.txt")'"
[ "$(ls "$vp")" = "10002.xml" ] && [ "$(cat "$vp/10002.xml")" = "gammel eksport" ] ||
    fail "skrivebeskyttet XML-mappe: $(ls "$vp")"

# The same folder with no earlier XML: the line says only what happened, that the XML could not be written.
rm -f "$vp"/*
readonly_run
[ "$code" -eq 1 ] || fail "skrivebeskyttet tom XML-mappe: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "XML-filen $vp/10002.xml kunne ikke skrives ($permission_denied): $notconverted" ] ||
    fail "skrivebeskyttet tom XML-mappe: linjen '$(cat "$work/err.txt")'"
[ -z "$(ls -A "$vp")" ] || fail "skrivebeskyttet tom XML-mappe: $(ls -A "$vp")"

# An XML folder that cannot be made (its name is a file's, or it lies below a
# file): the line names the folder, why, and the customer file.
mv "$vp" "$work/vp"
echo "ingen mappe" >"$vp"
timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 1 ] || fail "XML-mappen er en fil: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "Kan ikke oprette bibliotek: $vp ($not_a_directory): $notconverted" ] ||
    fail "XML-mappen er en fil: linjen '$(cat "$work/err.txt")'"
rm "$vp"
mv "$work/vp" "$vp"
echo "ingen mappe" >"$work/homefile"
HOME="$work/homefile" timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 1 ] || fail "hjemmemappen er en fil: kode $code, ventet 1"
[ "$(cat "$work/err.txt")" = "Kan ikke oprette bibliotek: $work/homefile/.ostrim/VP ($not_a_directory): $notconverted" ] ||
    fail "hjemmemappen er en fil: linjen '$(cat "$work/err.txt")'"

# Without HOME (a service, cron, "env -i") the XML goes below the home folder
# the user database gives the user, never into the working folder.
mkdir -p "$work/cwd" "$work/pwhome"
(cd "$work/cwd" && env -u HOME TEST_USER_HOME="$work/pwhome" LD_PRELOAD="$userhomelib" timeout 60 "$converter" /Q \
    /K=../demo/data/2016/10001.6D1 $hand) >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -eq 0 ] || fail "uden HOME: kode $code: $(cat "$work/err.txt")"
[ -s "$work/pwhome/.ostrim/VP/10001.xml" ] || fail "uden HOME: ingen XML i brugerens hjemmemappe"
[ -z "$(ls -A "$work/cwd")" ] || fail "uden HOME: skrev i arbejdsmappen: $(ls -A "$work/cwd")"

# Several converters at once on one customer, round after round: with one
# runtime folder the guard lets one convert at a time and refuses the others,
# which change nothing; with a runtime folder each, the XML folder lets one at
# a time remove and write. Every exit 0 leaves this customer's XML, whole, and
# every failure says why.
rm -f "$vp"/*
timeout 60 "$converter" /Q "/K=$data/10002.6D1" $hand 2>"$work/err.txt" || fail "reference: $(cat "$work/err.txt")"
cp "$vp/10002.xml" "$work/10002.xml"
at_once() { # converters, rounds, "own" for a runtime folder each
    local n="$1" rounds="$2" own="$3" r i code
    for r in $(seq 1 "$rounds"); do
        echo "gammel eksport" >"$vp/10002.xml"
        local pids=() zero=0
        for i in $(seq 1 "$n"); do
            local runtime="$XDG_RUNTIME_DIR"
            [ "$own" = own ] && runtime="$work/run$i" && mkdir -p "$runtime" && chmod 700 "$runtime"
            XDG_RUNTIME_DIR="$runtime" timeout 120 "$converter" /Q "/K=$data/10002.6D1" $hand \
                >/dev/null 2>"$work/err$i.txt" &
            pids+=($!)
        done
        for i in $(seq 1 "$n"); do
            wait "${pids[$((i - 1))]}"
            code=$?
            local label="$n på én gang ($own), runde $r, kørsel $i"
            if [ "$code" -eq 0 ]; then
                zero=$((zero + 1))
                [ ! -s "$work/err$i.txt" ] || fail "$label: standard error: $(cat "$work/err$i.txt")"
            elif [ "$code" -ne 2 ] || [ "$own" = own ] ||
                [ "$(cat "$work/err$i.txt")" != "Programmet kører allerede: $notconverted" ]; then
                fail "$label: kode $code: '$(cat "$work/err$i.txt")'"
            fi
        done
        [ "$zero" -ge 1 ] || fail "$n på én gang ($own), runde $r: ingen kørsel endte med 0"
        cmp -s "$vp/10002.xml" "$work/10002.xml" || fail "$n på én gang ($own), runde $r: XML'en er ikke kundens"
        [ "$(ls -A "$vp")" = "10002.xml" ] || fail "$n på én gang ($own), runde $r: $(ls -A "$vp")"
    done
}
at_once 5 20 shared
at_once 8 15 own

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
