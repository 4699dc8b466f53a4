# Shared by the scripts that drive pallisto-convert ($1) as a user would: sourced after `set -u`.
# Gives $bin, $data (tests/data), a throw-away $work folder and HOME (removed on exit), and:
#   fail MESSAGE           print the message and the last run's output, exit 1
#   run ARG...             run the converter; sets $rc, $out (standard output), $err (standard error)
#   expect RC TEXT ARG...  run, then fail unless the status is RC and standard error holds TEXT
bin="$1"
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=C.UTF-8
unset XDG_DOCUMENTS_DIR
mkdir -p "$HOME"

fail() {
    echo "FAIL: $*" >&2
    echo "--- status $rc, standard error:" >&2
    cat "$work/err" >&2 2>/dev/null
    exit 1
}

run() {
    rc=0
    "$bin" "$@" >"$work/out" 2>"$work/err" || rc=$?
    out="$(cat "$work/out")"
    err="$(cat "$work/err")"
}

expect() {
    local want_rc="$1" want_text="$2"
    shift 2
    run "$@"
    [ "$rc" = "$want_rc" ] || fail "pallisto-convert $*: status $rc, expected $want_rc"
    [[ "$err" == *"$want_text"* ]] || fail "pallisto-convert $*: no \"$want_text\" on standard error"
}
