// Xlib through GDK. Xlib defines `Status` as a macro, which would rename our Status type;
// it is undone here, once the X headers have declared everything with it.
#pragma once

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#undef Status
