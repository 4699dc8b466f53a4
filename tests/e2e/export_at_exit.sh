#!/usr/bin/env bash
# An export given with -o that fails at exit must not hold the exit: the program ends by itself,
# names the failure on standard error and returns a non-zero status; a good -o export returns 0.
# Offscreen, driven through the local service so that no one is there to answer a dialog.
#   bash tests/e2e/export_at_exit.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: export_at_exit.sh PATH_TO_PALLISTO}"
work="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run_and_exit ARGS...: starts the program with the service, asks it to exit without saving and
# waits up to 30 s for it to end; sets $rc (124 when it did not end).
run_and_exit() {
    local port
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    "$bin" -t -l en -p "$port" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    python3 - "$port" <<'PY' || fail "no service on port $port"
import socket, sys, time
for _ in range(300):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5)
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit(1)
time.sleep(1)  # past the start-up, into the main window's event loop
s.sendall(b"exitF")
s.close()
PY
    rc=124
    for _ in $(seq 1 300); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            rc=$?
            pid=""
            return
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    pid=""
}

# A folder where the export should go: writing fails at exit even for root.
mkdir "$work/taken.gpl"
run_and_exit -o "$work/taken.gpl"
[ "$rc" -ne 124 ] || fail "a failing -o export held the exit"
[ "$rc" -ne 0 ] || fail "a failing -o export ended with status 0"
grep -q "Export color file error." "$work/err" || fail "the failure is not on standard error: $(cat "$work/err")"
grep -q "^+ # Name: Console Results 1" "$work/out" || fail "the console result was not printed"

run_and_exit -o "$work/result.gpl"
[ "$rc" -eq 0 ] || fail "a good -o export ended with status $rc"
head -n 1 "$work/result.gpl" | grep -qx "GIMP Palette" || fail "-o wrote no GIMP palette"

[ "$failures" -eq 0 ] && echo "export_at_exit: all passed" || exit 1
