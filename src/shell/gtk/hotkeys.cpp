// Passive grabs with every combination of the lock modifiers (CapsLock, NumLock), so that
// the shortcut works whatever their state. A grab another client holds fails with BadAccess,
// which we trap and turn into a refusal.
#include "shell/gtk/hotkeys.h"

#include "shell/gtk/x11.h"

namespace tolvane::shell::gtk {

namespace {

constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned x_mods(uint32_t modifiers) {
    unsigned m = 0;
    if (modifiers & kShift) m |= ShiftMask;
    if (modifiers & kControl) m |= ControlMask;
    if (modifiers & kAlt) m |= Mod1Mask;
    if (modifiers & kSuper) m |= Mod4Mask;
    return m;
}

Display* x_display() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

}  // namespace

HotKeys::HotKeys(Handler handler) : handler_(std::move(handler)) {
    gdk_window_add_filter(nullptr, filter, this);
}

HotKeys::~HotKeys() {
    gdk_window_remove_filter(nullptr, filter, this);
    for (const Grab& g : grabs_) grab(g.keycode, g.mods, false);
}

bool HotKeys::grab(unsigned keycode, unsigned mods, bool on) {
    Display* dpy = x_display();
    if (dpy == nullptr) return false;
    GdkDisplay* display = gdk_display_get_default();
    ::Window root = DefaultRootWindow(dpy);
    gdk_x11_display_error_trap_push(display);
    for (unsigned lock : kLockVariants) {
        if (on) {
            XGrabKey(dpy, static_cast<int>(keycode), mods | lock, root, False, GrabModeAsync,
                     GrabModeAsync);
        } else {
            XUngrabKey(dpy, static_cast<int>(keycode), mods | lock, root);
        }
    }
    XSync(dpy, False);
    return gdk_x11_display_error_trap_pop(display) == 0;
}

Status HotKeys::add(const HotKey& key) {
    Display* dpy = x_display();
    if (dpy == nullptr) return error("system-wide hot keys need an X11 display");
    unsigned long sym = keysym_for_code(key.code);
    if (sym == 0) return error("no X key for " + key.code);
    KeyCode keycode = XKeysymToKeycode(dpy, sym);
    if (keycode == 0) return error("the keyboard has no key for " + key.code);
    unsigned mods = x_mods(key.modifiers);
    // Ours already, under this or another spelling of the same keys.
    for (const Grab& g : grabs_) {
        if (g.key == key || (g.keycode == keycode && g.mods == mods)) {
            return error("hot key already registered: " + key.code);
        }
    }
    if (!grab(keycode, mods, true)) {
        grab(keycode, mods, false);  // drop the variants that did succeed
        return error("hot key is taken by another program: " + key.code);
    }
    grabs_.push_back(Grab{key, keycode, mods});
    return ok_status();
}

void HotKeys::remove(const HotKey& key) {
    for (auto it = grabs_.begin(); it != grabs_.end(); ++it) {
        if (it->key == key) {
            grab(it->keycode, it->mods, false);
            grabs_.erase(it);
            return;
        }
    }
}

GdkFilterReturn HotKeys::filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* keys = static_cast<HotKeys*>(self);
    auto* ev = static_cast<XEvent*>(xevent);
    if (ev->type != KeyPress && ev->type != KeyRelease) return GDK_FILTER_CONTINUE;
    const XKeyEvent& k = ev->xkey;
    if (k.window != DefaultRootWindow(k.display)) return GDK_FILTER_CONTINUE;
    unsigned mods = k.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    for (const Grab& g : keys->grabs_) {
        if (g.keycode == k.keycode && g.mods == mods) {
            ShortcutEvent event;
            event.id = g.key.id();
            event.state = ev->type == KeyPress ? ShortcutEvent::State::Pressed
                                               : ShortcutEvent::State::Released;
            HotKey key = g.key;  // the handler may change the grab list
            keys->handler_(key, event, static_cast<guint32>(k.time));
            return GDK_FILTER_REMOVE;
        }
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace tolvane::shell::gtk
