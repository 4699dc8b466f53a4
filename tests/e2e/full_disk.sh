#!/usr/bin/env bash
# A full disk at exit: the store folder is a small tmpfs, filled up after a first run saved its
# work. A second run changes the colors and exits with saving; set.json and depot.json stay byte
# for byte as the first run left them, and the user is told (a box, and on standard error).
# Needs to mount a tmpfs (root); skipped (status 77) where that is not allowed.
#   bash tests/e2e/full_disk.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: full_disk.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
store="$HOME/Documents/Pallisto"
mkdir -p "$store"
if ! mount -t tmpfs -o size=1m tmpfs "$store" 2>/dev/null; then
    echo "cannot mount a tmpfs here; skipped"
    exit 77
fi
trap 'umount "$store" 2>/dev/null; e2e_cleanup' EXIT

port="$(free_port)"

# Clicks away the program's error boxes until it ends (30 s at most).
dismiss_boxes_until_exit() {
    boxes=0
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        box="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Error$' 2>/dev/null | head -n 1)"
        if [ -n "$box" ]; then
            boxes=$((boxes + 1))
            eval "$(xdotool getwindowgeometry --shell "$box")"
            xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 20)) click 1
        fi
        sleep 0.1
    done
    wait_for_exit 5
}

# ---- First run: the work is saved while there is room.
"$bin" -l en -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window '^Pallisto v'
request "$port" "cidx2; 120 0.5 0.8" || fail "no service"
request "$port" "exitT"
wait_for_exit 30
[ "$rc" -eq 0 ] || fail "the first run ended with status $rc"
for f in set.json depot.json; do
    [ -s "$store/$f" ] || fail "the first run saved no $f"
    cp "$store/$f" "$work/$f.before"
done

# ---- The disk fills up.
dd if=/dev/zero of="$store/filler" bs=4k >/dev/null 2>&1
[ "$(df --output=avail -k "$store" | tail -n 1 | tr -d ' ')" -eq 0 ] || fail "the tmpfs is not full"

# ---- Second run: a change, then exit with saving on the full disk.
"$bin" -l en -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window '^Pallisto v'
request "$port" "cidx2; 240 0.5 0.8" || fail "no service"
request "$port" "exitT"
dismiss_boxes_until_exit
for f in set.json depot.json; do
    cmp -s "$store/$f" "$work/$f.before" || fail "$f changed on the full disk"
done
grep -q "set.json could not be saved" "$work/err" || fail "set.json's failure was not reported"
grep -q "depot.json could not be saved" "$work/err" || fail "depot.json's failure was not reported"
[ "$boxes" -ge 1 ] || fail "no box told the user"
echo "full disk: the saved work is unchanged and the user was told ($boxes boxes)"
