#!/usr/bin/env bash
# Starts the real binary with the sample photograph as its input (-i), waits for the image view to
# show it, extracts five colors through Edit > Locate Colors, quits through the File menu and
# checks the set exported at exit (-o): the rule became "custom" and the five colors are others
# than those of a run that did not extract.
#   bash tests/e2e/image.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: image.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

sample="$(cd "$(dirname "$bin")/../share/pallisto/samples" 2>/dev/null && pwd)/dusk_lake.jpg"
[ -f "$sample" ] || fail "no sample photograph at $sample"

visible_count() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
wait_visible_count() { # up to 20 s: the machine may be busy
    for _ in $(seq 400); do
        [ "$(visible_count)" -le "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Entry $2 (from 0, separators skipped) of menu $1 (0 File, 1 Edit, ...), by the keyboard.
choose() {
    xdotool mousemove --window "$window" 12 10 click 1
    for _ in $(seq 400); do
        [ "$(visible_count)" -ge 2 ] && break
        sleep 0.05
    done
    [ "$(visible_count)" -ge 2 ] || fail "the File menu did not open"
    if [ "$1" -eq 0 ]; then xdotool key Right Left; else
        for _ in $(seq "$1"); do xdotool key Right; done
    fi
    sleep 0.2
    for _ in $(seq 1 "$2"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
}
# Edit > Locate Colors; while the worker still prepares the photograph the view answers with a
# warning box, which is closed before trying again.
locate() {
    for _ in $(seq 10); do
        choose 1 1 # Edit: Create Colors, Locate Colors
        sleep 1
        [ "$(visible_count)" -le 1 ] && return 0
        xdotool key Return # OK of the warning
        wait_visible_count 1 || fail "a window stayed open"
        sleep 2
    done
    fail "Locate Colors was refused ten times"
}
# The five hex codes of an exported set document, in order.
hex_codes() { grep -o '"hex_code": *"[0-9A-F]*"' "$1" | grep -o '[0-9A-F]\{6\}' | tr '\n' ' '; }

run() { # $1: output document, $2: 1 to extract
    "$bin" -t -l en -i "$sample" -o "$1" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for_window '^Pallisto v'
    wait_visible_count 1 || fail "the splash screen did not close"
    sleep 5 # the worker prepares the photograph
    [ "$2" -eq 1 ] && { locate; sleep 4; }
    # Under load a menu key can go astray or a late warning box can take it: close any box and
    # ask again when the program is still there.
    for _ in 1 2 3; do
        if [ "$(visible_count)" -gt 1 ]; then
            xdotool key Return
            wait_visible_count 1 || true
        fi
        choose 0 6 # File: ..., Quit
        for _ in $(seq 150); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.1
        done
    done
    wait_for_exit 20
    [ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
    [ -s "$1" ] || fail "no set exported to $1"
}

run "$work/plain.zts" 0
run "$work/extracted.zts" 1
grep -q '"rule": *"custom"' "$work/extracted.zts" || fail "the rule did not become custom"
plain="$(hex_codes "$work/plain.zts")"
extracted="$(hex_codes "$work/extracted.zts")"
[ "$(echo "$extracted" | wc -w)" -eq 5 ] || fail "expected five colors, got '$extracted'"
[ "$plain" != "$extracted" ] || fail "the colors did not change: $extracted"
echo "image: sample photograph opened with -i, five colors extracted ($extracted), exit status 0"
