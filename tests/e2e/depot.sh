#!/usr/bin/env bash
# The depot through the real binary: open a depot document, append the result as a new set from
# the keyboard (End activates the blank cell, Insert appends), name it in the information dialog
# (F, then typing and Return), close with Esc, and find the name and the document's own set in
# the saved depot.json; a second start must load that depot again and save it unchanged.
#   bash tests/e2e/depot.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: depot.sh PATH_TO_PALLISTO}"
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

store="$HOME/Documents/Pallisto"

"$bin" -l en -i "$data/depot.ztc" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window '^Pallisto v'
sleep 1
main_window="$window"
xdotool windowfocus --sync "$main_window" 2>/dev/null || true
sleep 0.3
xdotool key End
sleep 0.2
xdotool key Insert
sleep 0.2
xdotool key f
wait_for_window '^Information$'
info_window="$window"
xdotool windowfocus --sync "$info_window" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 'Evening Walk'
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1 && fail "the information dialog stayed open"
xdotool windowfocus --sync "$main_window" 2>/dev/null || true
sleep 0.3
xdotool key Escape
wait_for_exit 20
[ "$rc" -eq 0 ] || fail "the program ended with status $rc"

[ -f "$store/depot.json" ] || fail "no depot.json after the exit"
grep -q '"name": "Evening Walk"' "$store/depot.json" || fail "the new set's name is not in depot.json"
grep -q '"name": "Sunset"' "$store/depot.json" || fail "the opened depot's set is not in depot.json"
[ "$(grep -c '"rule"' "$store/depot.json")" -eq "$(($(grep -c '"rule"' "$data/depot.ztc") + 1))" ] ||
    fail "depot.json does not hold the opened sets and the new one"
saved="$(md5sum <"$store/depot.json")"

# The next start finds the depot as it was left; exiting without a change keeps the file.
"$bin" -l en >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window '^Pallisto v'
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key Escape
wait_for_exit 20
[ "$rc" -eq 0 ] || fail "the second start ended with status $rc"
[ "$(md5sum <"$store/depot.json")" = "$saved" ] || fail "depot.json changed without an edit"
echo "depot end-to-end: ok"
