#!/usr/bin/env bash
# Starts the real binary on a virtual X display, waits for the main window, checks its title and
# that the splash screen has gone and that no OpenGL driver was loaded (the program draws with the
# raster engine; probing OpenGL at the first window took longer than building it), asks the window to close as a window manager would
# (WM_DELETE_WINDOW) and checks that the program then ends with status 0.
#   bash tests/e2e/startup.sh PATH_TO_PALLISTO
set -uo pipefail
bin="${1:?usage: startup.sh PATH_TO_PALLISTO}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Sends WM_DELETE_WINDOW to window $1; xdotool's windowclose would destroy the window instead.
close_window() {
    python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(Event)]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# The words after "--" are Pallisto's positional words; Qt must not take them as its own
# "-platform offscreen", or no window would reach the display.
"$bin" -t -l en -- -platform offscreen >"$work/out" 2>"$work/err" &
pid=$!

expected="Pallisto v2.8.27-pre"
wait_for_window "^${expected}\$"
title="$(xdotool getwindowname "$window")"
[ "$title" = "$expected" ] || fail "title is '$title', expected '$expected'"

# The splash closes once the main window is shown: the main window stays the only visible one.
visible=0
for _ in $(seq 100); do
    visible="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
    [ "$visible" -eq 1 ] && break
    sleep 0.1
done
[ "$visible" -eq 1 ] || fail "$visible windows visible, expected the main window only"

# Qt's own libraries link the OpenGL dispatch libraries; a driver is loaded only when used.
gl_drivers="$(grep -oE '[^/ ]*(GLX_|EGL_|_dri)[^/ ]*\.so[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
[ -z "$gl_drivers" ] || fail "OpenGL drivers loaded at start: $gl_drivers"

close_window "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit 20
[ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
echo "startup: window '$title' shown and closed, exit status 0"
