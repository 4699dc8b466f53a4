#!/usr/bin/env bash
# Picks a color from another program's window with the real binary on a virtual X display: a
# plain X window of a known color stands beside the main window; Ctrl+P, a move and a click pick
# it into the activated color (the service's "data" tells), and Ctrl+Z takes the pick back.
#   bash tests/e2e/screen_pick.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: screen_pick.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Another program's window: 300 x 300 pixels of #12AB34 at (1250, 850), drawn through Xlib.
python3 - >"$work/other.log" 2>&1 <<'PY' &
import ctypes, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 1250, 850, 300, 300, 0, 0, 0x12AB34)
x.XStoreName(display, window, b"other program")
x.XMapWindow(display, window)
x.XFlush(display)
time.sleep(600)
PY
other=$!
trap 'kill $other 2>/dev/null; e2e_cleanup' EXIT

port="$(free_port)"
"$bin" -t -p "$port" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_window "^Pallisto"
other_window="$(xdotool search --sync --onlyvisible --name "^other program$" | head -n 1)"
[ -n "$other_window" ] || fail "the other program's window did not show"

data() { request "$port" data; }

before="$(data)"
case "$before" in *12AB34*) fail "the known color is there before the pick: $before" ;; esac

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+p
sleep 1
xdotool mousemove 1400 1000
sleep 0.5
xdotool click 1
picked=""
for _ in $(seq 50); do
    picked="$(data)"
    case "$picked" in *12AB34*) break ;; esac
    sleep 0.1
done
case "$picked" in *12AB34*) ;; *) fail "the pick did not bring #12AB34 into the colors: $picked" ;; esac

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+z
for _ in $(seq 50); do
    [ "$(data)" = "$before" ] && break
    sleep 0.1
done
[ "$(data)" = "$before" ] || fail "Ctrl+Z did not take the pick back in one step: $(data)"
echo "picked #12AB34 from another window and undid it"
