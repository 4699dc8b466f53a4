# Shared by the end-to-end scripts that drive the real binary in a real X window. Source it after
# setting `bin`; it re-runs the calling script under Xvfb, makes a throw-away HOME and runtime
# folder in $work, removes them and stops the program ($pid) on exit, and offers:
#   fail MESSAGE          print the message and the program's output ($work/out, $work/err), exit 1
#   wait_for_window REGEX wait up to 30 s for a visible window whose name matches; sets $window
#   wait_for_exit [SECS]  wait for $pid to end (default 20 s); sets $rc, fails when it does not end
#   free_port             print a free loopback port
#   request PORT TEXT     one service request: half-close, then read the reply to its end and print it
if [ -z "${PALLISTO_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24" env PALLISTO_E2E_DISPLAY=1 bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
window=""
e2e_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap e2e_cleanup EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

fail() {
    echo "FAIL: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out" "$work/err" >&2 2>/dev/null
    exit 1
}

wait_for_window() {
    local pattern="$1"
    window=""
    for _ in $(seq 300); do
        window="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)"
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
        sleep 0.1
    done
    fail "no window named '$pattern' within 30 s"
}

wait_for_exit() {
    local seconds="${1:-20}"
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end within $seconds s"
    wait "$pid"
    rc=$?
    pid=""
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

request() {
    python3 - "$1" "$2" <<'PY'
import socket, sys, time
for _ in range(300):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20)
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit("no service on port " + sys.argv[1])
s.sendall(sys.argv[2].encode())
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
