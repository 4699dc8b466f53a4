#!/usr/bin/env bash
# The console side of the command line, on the real binary: the help output byte for byte, the
# version line, and malformed lines that must end with status 1, one line on standard error,
# nothing on standard output and no window.
#   bash tests/e2e/cmdline.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: cmdline.sh PATH_TO_PALLISTO}"
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
# A malformed line must never reach a window; should it try, it finds no display and fails.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: runs the program, leaving status in $rc and its outputs in $work/out and $work/err.
run() {
    timeout 30 "$bin" "$@" >"$work/out" 2>"$work/err"
    rc=$?
}

for args in "-h" "--help" "--he" "-t -h" "-th" "-p 5000 -h -v"; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 0 ] || fail "'$args' exited with $rc"
    cmp -s "$work/out" "$data/help.txt" || fail "'$args' did not print the help text"
    [ -s "$work/err" ] && fail "'$args' wrote to standard error"
done

printf 'Pallisto v2.8.27-x2d3s3-pre (June 25, 2023)\n\n' >"$work/version"
for args in "-v" "--version" "-v -h" "-tv"; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 0 ] || fail "'$args' exited with $rc"
    cmp -s "$work/out" "$work/version" || fail "'$args' did not print the version line"
    [ -s "$work/err" ] && fail "'$args' wrote to standard error"
done

# Each malformed line with the option text its message must name.
check_error() {
    local named="$1"
    shift
    run "$@"
    [ "$rc" -eq 1 ] || fail "'$*' exited with $rc, not 1"
    [ -s "$work/out" ] && fail "'$*' wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$*' did not write exactly one line to standard error"
    grep -qF -- "$named" "$work/err" || fail "'$*': message does not name $named: $(cat "$work/err")"
}
check_error "'-x'" -h -x
check_error "'-x'" -v -x
check_error "'--l'" --l zh
check_error "'-p'" -t -p
check_error "'--port'" --port
check_error "'--help'" --help=yes
check_error "'--bogus'" -w 1 --bogus
check_error "'-q'" -tq

[ "$failures" -eq 0 ] || exit 1
echo "cmdline: all checks passed"
