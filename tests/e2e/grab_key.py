#!/usr/bin/python3
"""Another X client holding a key combination: grabs KEY with Control+Alt on the root window
(every CapsLock/NumLock state), prints "grabbed" and keeps the grab until it is ended.
Usage: grab_key.py KEYSYM_NAME."""
import ctypes
import signal
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                       ctypes.c_int, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

CONTROL, ALT, LOCK, NUMLOCK = 1 << 2, 1 << 3, 1 << 1, 1 << 4
ASYNC = 1

dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")
code = x.XKeysymToKeycode(dpy, x.XStringToKeysym(sys.argv[1].encode()))
root = x.XDefaultRootWindow(dpy)
for lock in (0, LOCK, NUMLOCK, LOCK | NUMLOCK):
    x.XGrabKey(dpy, code, CONTROL | ALT | lock, root, 1, ASYNC, ASYNC)
x.XSync(dpy, 0)
print("grabbed", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
signal.pause()
