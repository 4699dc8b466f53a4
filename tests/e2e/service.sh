#!/usr/bin/env bash
# The local result service on the real binary, offscreen with a throw-away home: a client drives
# it (oset, cidx, data, iset, star, stat, exitT) and the files of the store folder, their backups,
# the -o export and the console result are checked after each exit.
#   bash tests/e2e/service.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: service.sh PATH_TO_PALLISTO}"
work="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR XDG_DATA_HOME
export QT_QPA_PLATFORM=offscreen
store="$HOME/Documents/Pallisto"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# client VERB_AND_ARGUMENT: one request; prints the reply.
client() {
    python3 - "$port" "$1" <<'PY'
import socket, sys, time
port, request = int(sys.argv[1]), sys.argv[2].encode()
for _ in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=10)
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit("no service")
s.sendall(request)
reply = b""
while True:
    chunk = s.recv(65536)
    if not chunk:
        break
    reply += chunk
s.close()
sys.stdout.write(reply.decode())
PY
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start ARGS...: runs the program in the background with the service on a fresh port.
start() {
    port="$(free_port)"
    "$bin" -p "$port" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 1 300); do
        python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), timeout=1).close()" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "the service on port $port did not come up"
    return 1
}

# finish: waits for the program to end after an exit request.
finish() {
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; pid=""; return 0; }
        sleep 0.1
    done
    fail "the program did not end"
    kill "$pid"
    pid=""
}

backups() { ls "$store/History/Sets" 2>/dev/null | wc -l; }

# ---- First run: drive the work through the service and exit with saving.
start -o "$work/result.txt" || exit 1
client "oset$work/first.zts"
for _ in $(seq 1 50); do [ -s "$work/first.zts" ] && break; sleep 0.1; done
[ -s "$work/first.zts" ] || fail "oset wrote no set document"
client "cidx2; 120 0.5 0.8"
reply="$(client data)"
len="${reply:0:10}"
body="${reply:10}"
[ "$(printf '%s' "$body" | wc -c)" -eq "${len// /}" ] || fail "data length field '$len' does not match"
case "$body" in
*"; 2; 66CC66 "*) ;;
*) fail "cidx did not activate and set color 2: $body" ;;
esac
client "iset$work/first.zts"
reply="$(client data)"
case "$reply" in
*"; 2; 66CC66 "*) fail "iset did not bring the first set back: $reply" ;;
esac
[ "$(client stat)" = "0" ] || fail "stat was not 0 at start"
client "star e2e client"
[ "$(client stat)" = "1" ] || fail "stat was not 1 after star"
client "exitT"
finish
[ -s "$store/set.json" ] || fail "set.json was not saved"
[ -s "$store/depot.json" ] || fail "depot.json was not saved"
[ "$(backups)" -eq 0 ] || fail "the first exit made a backup"
ls "$store"/*.temp >/dev/null 2>&1 && fail ".temp files left in the store"
[ -s "$work/result.txt" ] || fail "-o wrote no export"
head -n 1 "$work/out" | grep -qx '+ # Name: Console Results 1' || fail "console result does not begin with the name line"
grep -q '^+ # Rule: ' "$work/out" || fail "console result has no rule line"
[ "$(tail -n 1 "$work/out")" = "+" ] || fail "console result does not end with '+'"
cp "$store/set.json" "$work/set_first.json"

# ---- Second run: the same work comes back; an unchanged exit writes no backup.
start || exit 1
client "oset$work/second.zts"
for _ in $(seq 1 50); do [ -s "$work/second.zts" ] && break; sleep 0.1; done
python3 - "$work/first.zts" "$work/second.zts" <<'PY' || fail "the second start did not load the saved set"
import json, sys
a, b = (json.load(open(p))["palettes"][0] for p in sys.argv[1:])
keys = [f"color_{i}" for i in range(5)] + ["rule"]
sys.exit(0 if all(a[k] == b[k] for k in keys) else 1)
PY
client "exitT"
finish
cmp -s "$store/set.json" "$work/set_first.json" || fail "an unchanged exit rewrote set.json"
[ "$(backups)" -eq 0 ] || fail "an unchanged exit made a backup"

# ---- Third run: a change makes a backup of the old set.json; exitF saves nothing.
start || exit 1
client "cidx0; 10 1 1"
client "data" >/dev/null
client "exitT"
finish
[ "$(backups)" -eq 1 ] || fail "a changed exit did not make one backup"
cmp -s "$store/History/Sets/"set_*_bak_000.json "$work/set_first.json" || fail "the backup is not the old set.json"
cp "$store/set.json" "$work/set_third.json"
start || exit 1
client "cidx0; 200 1 1"
client "data" >/dev/null
client "exitF"
finish
cmp -s "$store/set.json" "$work/set_third.json" || fail "exitF saved the work"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "service: all checks passed"
