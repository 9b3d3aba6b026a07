// Passive grabs with every combination of the lock modifiers (CapsLock, NumLock), so that
// the shortcut works whatever their state. A grab another client holds fails with BadAccess,
// which we trap and turn into a refusal.
#include "shell/gtk/hotkeys.h"

#include <X11/XKBlib.h>

#include <cstring>
#include <utility>

#include "shell/gtk/key_codes.h"
#include "shell/gtk/x11.h"
#include "shell/shell.h"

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

// The key by its physical name when the server tells key names, else by its usual symbol.
// A name the keyboard lacks gives 0: the symbol would sit on some other key.
KeyCode keycode_for(Display* dpy, const XKey& key) {
    if (key.xkb_name == nullptr) return XKeysymToKeycode(dpy, key.keysym);
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    XkbDescPtr xkb = XkbGetMap(dpy, 0, XkbUseCoreKbd);
    bool named = xkb != nullptr &&
                 XkbGetNames(dpy, XkbKeyNamesMask | XkbKeyAliasesMask, xkb) == Success &&
                 xkb->names != nullptr && xkb->names->keys != nullptr;
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!named) {
        if (xkb != nullptr) XkbFreeKeyboard(xkb, 0, True);
        return XKeysymToKeycode(dpy, key.keysym);
    }
    auto same = [&key](const char* name) {
        return std::strncmp(name, key.xkb_name, XkbKeyNameLength) == 0;
    };
    const char* wanted = key.xkb_name;
    for (int i = 0; i < xkb->names->num_key_aliases; ++i) {
        if (same(xkb->names->key_aliases[i].alias)) wanted = xkb->names->key_aliases[i].real;
    }
    KeyCode found = 0;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && found == 0; ++code) {
        if (std::strncmp(xkb->names->keys[code].name, wanted, XkbKeyNameLength) == 0) {
            found = static_cast<KeyCode>(code);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return found;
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
    const XKey* x_key = x_key_for_code(key.code);
    if (x_key == nullptr) return error("no X key for " + key.code);
    KeyCode keycode = keycode_for(dpy, *x_key);
    if (keycode == 0) return error("the keyboard has no key for " + key.code);
    unsigned mods = x_mods(key.modifiers);
    // Ours already, under this or another spelling of the same keys.
    for (const Grab& g : grabs_) {
        if (g.key == key || (g.keycode == keycode && g.mods == mods)) {
            return error(hotkey_registered_text(key));
        }
    }
    if (!grab(keycode, mods, true)) {
        grab(keycode, mods, false);  // drop the variants that did succeed
        return error(hotkey_taken_text(key));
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
    const auto report = [&](const Grab& g, ShortcutEvent::State state) {
        ShortcutEvent event;
        event.id = g.key.id();
        event.state = state;
        HotKey key = g.key;  // the handler may change the grab list
        keys->handler_(key, event, static_cast<guint32>(k.time));
        return GDK_FILTER_REMOVE;
    };
    // Once its press has let go of the keyboard, a hot key's release goes to whichever of
    // our windows has the focus (usually the one the press showed); it is still the hot
    // key's, and the page never sees it.
    if (keys->pressed_ && keys->pressed_->keycode == k.keycode) {
        const Grab g = *std::exchange(keys->pressed_, std::nullopt);
        if (ev->type == KeyRelease) return report(g, ShortcutEvent::State::Released);
        // A new press of the key: its release went elsewhere, and the next one is this press's.
    }
    if (k.window != DefaultRootWindow(k.display)) return GDK_FILTER_CONTINUE;
    unsigned mods = k.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    for (const Grab& g : keys->grabs_) {
        if (g.keycode == k.keycode && g.mods == mods) {
            if (ev->type == KeyRelease) return report(g, ShortcutEvent::State::Released);
            // The press's passive grab holds the whole keyboard until the key goes up. GTK
            // ignores focus that arrives under a grab, so a window the handler shows would
            // get the keyboard, and draw its caret, only at the release, and keys typed
            // before it would reach no window. Letting go at once avoids both.
            XUngrabKeyboard(k.display, k.time);
            keys->pressed_ = g;
            return report(g, ShortcutEvent::State::Pressed);
        }
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace tolvane::shell::gtk
