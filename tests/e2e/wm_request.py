"""Requests to the window manager as a pager or wmctrl sends them: client
messages to the root window, through Xlib."""

import ctypes
import ctypes.util
import os

_X11 = ctypes.CDLL(ctypes.util.find_library("X11"))
_X11.XOpenDisplay.restype = ctypes.c_void_p
_X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_X11.XInternAtom.restype = ctypes.c_ulong
_X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_X11.XDefaultRootWindow.restype = ctypes.c_ulong
_X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_X11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
_X11.XFlush.argtypes = [ctypes.c_void_p]
_X11.XCloseDisplay.argtypes = [ctypes.c_void_p]

_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # redirect and notify
_ADD = 1


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def _open(desktop):
    """A connection to the desktop's X server, with its cookie: Xlib reads
    the authority file the environment names when it connects."""
    before = os.environ.get("XAUTHORITY")
    os.environ["XAUTHORITY"] = desktop.xauthority
    try:
        connection = _X11.XOpenDisplay(desktop.display.encode())
    finally:
        if before is None:
            del os.environ["XAUTHORITY"]
        else:
            os.environ["XAUTHORITY"] = before
    if not connection:
        raise RuntimeError(f"cannot open display {desktop.display}")
    return connection


def add_states(desktop, window, first, second=None):
    """Asks for one or two _NET_WM_STATE atoms to be added, as
    `wmctrl -b add,maximized_vert[,maximized_horz]` does."""
    connection = _open(desktop)
    try:
        def atom(name):
            return _X11.XInternAtom(connection, name.encode(), 0) if name else 0
        event = _ClientMessage(type=_CLIENT_MESSAGE, send_event=1, display=connection,
                               window=window, message_type=atom("_NET_WM_STATE"), format=32)
        event.data[:] = [_ADD, atom(first), atom(second), 1, 0]
        _X11.XSendEvent(connection, _X11.XDefaultRootWindow(connection), 0, _SUBSTRUCTURE_MASKS,
                        ctypes.byref(event))
        _X11.XFlush(connection)
    finally:
        _X11.XCloseDisplay(connection)
