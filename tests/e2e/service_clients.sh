#!/usr/bin/env bash
# The local result service with ordinary clients on the real binary under Xvfb: nc -N, socat and
# a script that half-closes; an exit sent while the program starts ends it; while a start-up
# warning box is open "stat" and "data" are answered and an exit closes the box and ends the
# program; "oset" never writes through a planted link.
#   bash tests/e2e/service_clients.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: service_clients.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
store="$HOME/Documents/Pallisto"

# half_close REQUEST [TRIES]: connects (retrying while the port is not open yet), writes, ends its
# sending side and prints everything up to the end of the stream.
half_close() {
    python3 - "$port" "$1" "${2:-1}" <<'PY'
import socket, sys, time
port, request, tries = int(sys.argv[1]), sys.argv[2].encode(), int(sys.argv[3])
for _ in range(tries):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=60)
        break
    except OSError:
        time.sleep(0.01)
else:
    sys.exit("no service")
s.sendall(request)
s.shutdown(socket.SHUT_WR)
reply = b""
while True:
    chunk = s.recv(65536)
    if not chunk:
        break
    reply += chunk
sys.stdout.write(reply.decode())
PY
}

# ---- An exit sent the moment the port opens ends the program (it used to run on forever).
port="$(free_port)"
"$bin" -l en -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
half_close "exitF" 3000 >/dev/null || fail "no service came up"
wait_for_exit 30
[ "$rc" -eq 0 ] || fail "the early exit ended with status $rc"

# ---- While a start-up warning box is open nobody may be there to dismiss it: "stat" and "data"
# are answered at once, and an exit closes the box (and the one after it) and ends the program,
# saving the work.
mkdir -p "$store"
printf '{' >"$store/set.json"
port="$(free_port)"
"$bin" -l en -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window "^Error$"
stat="$(printf stat | timeout 5 nc -N 127.0.0.1 "$port")" ||
    fail "nc -N got no stat reply within 5 s while the box was open"
[ "$stat" = "0" ] || fail "stat under the box answered '$stat'"
reply="$(printf data | timeout 5 nc -N 127.0.0.1 "$port")" ||
    fail "nc -N got no data reply within 5 s while the box was open"
body="${reply:10}"
[ -n "$body" ] && [ "$(printf '%s' "$body" | wc -c)" -eq "${reply:0:10}" ] ||
    fail "the data reply under the box is not framed: '$reply'"
xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 || fail "the box closed by itself"
half_close "exitT" >/dev/null &
client=$!
wait_for_exit 30 # nobody presses a key: the exit alone must end the program
wait "$client" || fail "the exit request got no end of stream"
[ "$rc" -eq 0 ] || fail "the exit under the box ended with status $rc"
ls "$store"/set_refused_*.json >/dev/null 2>&1 || fail "the unreadable set.json was not kept aside"
[ "$(cat "$store"/set_refused_*.json)" = "{" ] || fail "the kept set.json changed"
python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$store/set.json" ||
    fail "exitT did not save a readable set.json"

# ---- Ordinary clients: every one gets its reply; oset refuses a planted link.
port="$(free_port)"
"$bin" -l en -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window "Pallisto"
[ "$(printf stat | nc -N 127.0.0.1 "$port")" = "0" ] || fail "nc -N got no stat reply"
reply="$(printf data | nc -N 127.0.0.1 "$port")"
body="${reply:10}"
[ -n "$body" ] && [ "$(printf '%s' "$body" | wc -c)" -eq "${reply:0:10}" ] ||
    fail "nc -N got no framed data reply: '$reply'"
[ "$(printf stat | socat - "TCP:127.0.0.1:$port")" = "0" ] || fail "socat got no stat reply"
[ "$(half_close data)" = "$reply" ] || fail "a half-closing script got another data reply"
printf 'precious' >"$work/victim"
ln -s "$work/victim" "$work/planted.zts"
half_close "oset$work/planted.zts" >/dev/null
half_close "oset$work/fresh.zts" >/dev/null
for _ in $(seq 50); do [ -s "$work/fresh.zts" ] && break; sleep 0.1; done
[ -s "$work/fresh.zts" ] || fail "oset wrote no document under a new name"
[ "$(cat "$work/victim")" = "precious" ] || fail "oset wrote through a planted link"
[ -L "$work/planted.zts" ] || fail "the planted link was replaced"
# The refused write shows its warning box; the exit still ends the program.
printf exitF | nc -N 127.0.0.1 "$port" >/dev/null
wait_for_exit 30
echo "service clients: all checks passed"
