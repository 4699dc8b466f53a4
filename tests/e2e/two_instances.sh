#!/usr/bin/env bash
# Two programs on one store folder, as a user who starts Pallisto twice: the second one says that
# another Pallisto uses the store and saves nothing there. Both are asked to exit with saving at
# the same moment, three times over; each time set.json holds the first program's work, whole,
# and no temporary file is left behind.
#   bash tests/e2e/two_instances.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: two_instances.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
store="$HOME/Documents/Pallisto"
second=""
trap '[ -n "$second" ] && kill "$second" 2>/dev/null; e2e_cleanup' EXIT

# exit_both PORT PORT: "exitT" to both services at the same moment, then both replies read to
# their end (a client that closes before the service took its connection cannot be checked).
exit_both() {
    python3 - "$1" "$2" <<'PY'
import socket, sys
clients = [socket.create_connection(("127.0.0.1", int(p)), timeout=20) for p in sys.argv[1:]]
for s in clients:
    s.sendall(b"exitT")
for s in clients:
    s.shutdown(socket.SHUT_WR)
for s in clients:
    while s.recv(65536):
        pass
PY
}

ends_within() { # PID SECONDS
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; return 0; }
        sleep 0.1
    done
    return 1
}

for round in 1 2 3; do
    first_port="$(free_port)"
    "$bin" -l en -p "$first_port" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for_window '^Pallisto v'
    request "$first_port" "cidx2; 120 0.5 0.8" || fail "round $round: the first program's service"

    second_port="$(free_port)"
    "$bin" -l en -p "$second_port" >"$work/out2" 2>"$work/err2" &
    second=$!
    box=""
    for _ in $(seq 300); do
        box="$(xdotool search --all --onlyvisible --pid "$second" --name '^Error$' 2>/dev/null | head -n 1)"
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "round $round: the second program did not say that the store is in use"
    # A click on its only button, at the bottom right (a key may go to the splash screen).
    for _ in $(seq 50); do
        xdotool search --all --onlyvisible --pid "$second" --name '^Error$' >/dev/null 2>&1 || break
        eval "$(xdotool getwindowgeometry --shell "$box")"
        xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 20)) click 1
        sleep 0.3
    done
    request "$second_port" "cidx2; 240 0.5 0.8" || fail "round $round: the second program's service"

    exit_both "$first_port" "$second_port"
    ends_within "$pid" 30 || fail "round $round: the first program did not end"
    pid=""
    ends_within "$second" 30 || { cat "$work/err2" >&2; fail "round $round: the second program did not end"; }
    second=""

    python3 - "$store/set.json" <<'PY' || fail "round $round: set.json does not hold the first program's work"
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
colors = [c["hex_code"] for c in json.loads(text)["palettes"][0].values()
          if isinstance(c, dict) and "hex_code" in c]
sys.exit(0 if "66CC66" in colors and "6666CC" not in colors else 1)
PY
    python3 -c "import json, sys; json.load(open(sys.argv[1]))" "$store/depot.json" ||
        fail "round $round: depot.json is not whole"
    leftovers="$(find "$store" -name '*.temp' | wc -l)"
    [ "$leftovers" -eq 0 ] || fail "round $round: $leftovers temporary files left in the store"
done
echo "two programs on one store: the first saves, the second leaves the store alone"
