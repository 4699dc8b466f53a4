#!/usr/bin/env bash
# Starts the real binary on a virtual X display, waits for the main window, switches through the
# four views with the View menu (each switch must change the window's picture, and coming back to
# the wheel must give the first picture again, the status bar aside), quits through the File menu's Quit entry and
# checks that the program ends with status 0.
#   bash tests/e2e/window.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: window.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The number of visible windows of the program (the main window and open menus).
visible_count() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

# Waits until at most $1 windows are visible.
wait_visible_count() {
    local want="$1" n
    for _ in $(seq 100); do
        n="$(visible_count)"
        [ "$n" -le "$want" ] && return 0
        sleep 0.05
    done
    return 1
}

# Opens the menu bar's menu number $1 (0 File ... 4 Help) with its first entry active: a click on
# File, then Right to the menu wanted (for File itself Right and back Left, since a menu opened by
# the keyboard starts on its first entry and one opened by a click on none).
open_menu() {
    local index="$1"
    xdotool mousemove --window "$window" 12 "$menu_y" click 1
    for _ in $(seq 100); do
        [ "$(visible_count)" -ge 2 ] && break
        sleep 0.05
    done
    [ "$(visible_count)" -ge 2 ] || fail "the File menu did not open"
    if [ "$index" -eq 0 ]; then
        xdotool key Right Left
    else
        for _ in $(seq "$index"); do xdotool key Right; done
    fi
    sleep 0.2
}

# Chooses the entry $2 (counted from 0, separators skipped) of menu $1 by the keyboard.
choose() {
    open_menu "$1"
    for _ in $(seq 1 "$2"); do
        xdotool key Down
        sleep 0.05
    done
    xdotool key Return
    wait_visible_count 1 || fail "the menu did not close"
    sleep 0.3
}

# A fingerprint of the window's picture without its status bar (its message follows the menus).
shot() {
    import -window "$window" "$work/$1.png" 2>/dev/null || fail "could not take a picture"
    convert "$work/$1.png" -gravity South -chop 0x30 rgb:- | md5sum | cut -d' ' -f1
}

"$bin" -t -l en >"$work/out" 2>"$work/err" &
pid=$!

wait_for_window '^Pallisto v'
wait_visible_count 1 || fail "the splash screen did not close"
menu_y=10
sleep 0.5

wheel="$(shot wheel)"
declare -A seen=(["$wheel"]=wheel)
for entry in 1:image 2:board 3:depot; do
    choose 2 "${entry%%:*}"
    picture="$(shot "${entry#*:}")"
    [ -z "${seen[$picture]:-}" ] || fail "the ${entry#*:} view looks like the ${seen[$picture]} view"
    seen["$picture"]="${entry#*:}"
done
choose 2 0
[ "$(shot wheel_again)" = "$wheel" ] || fail "back in the wheel view the window looks different"

choose 0 6 # File: Import, Export, Open, Save, Open Image, Save Image, Quit
wait_for_exit 20
[ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
echo "window: four views switched through the View menu, quit through the File menu, exit status 0"
