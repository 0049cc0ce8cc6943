#!/usr/bin/env python3
# Asks an X window to close, as a window manager does: a WM_PROTOCOLS client
# message carrying WM_DELETE_WINDOW, sent to the window itself.
#
# Usage: DISPLAY=:n tests/e2e/wmclose.py WINDOW_ID   (decimal or 0x hex)
#
# "xdotool windowclose" destroys the window instead of asking, which is not
# what a player closing the window does. Python's standard library and the
# X client library that SDL itself links against are all this needs.
import ctypes
import sys


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    # Xlib's XEvent is a union padded to 24 longs.
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33  # X.h: ClientMessage
CURRENT_TIME = 0


def close_request(window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("wmclose: cannot open the X display")
    event = Event()
    msg = event.xclient
    msg.type = CLIENT_MESSAGE
    msg.window = window
    msg.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    msg.format = 32
    msg.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    msg.data[1] = CURRENT_TIME
    # No event mask: the message goes to the clients that own the window.
    status = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    if status == 0:
        raise SystemExit("wmclose: XSendEvent failed")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: wmclose.py WINDOW_ID")
    close_request(int(sys.argv[1], 0))
