// System-wide hot keys as X11 passive key grabs on the root window.
#pragma once

#include <gdk/gdk.h>

#include <functional>
#include <optional>
#include <vector>

#include "shell/hotkey.h"

namespace tolvane::shell::gtk {

class HotKeys {
  public:
    using Handler = std::function<void(const HotKey&, const ShortcutEvent&, guint32 time)>;
    explicit HotKeys(Handler handler);
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    // Refused when we hold the combination already or another program grabbed it.
    Status add(const HotKey& key);
    void remove(const HotKey& key);

  private:
    struct Grab {
        HotKey key;
        unsigned keycode;
        unsigned mods;
    };
    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self);
    bool grab(unsigned keycode, unsigned mods, bool on);

    Handler handler_;
    std::vector<Grab> grabs_;
    // The hot key whose press let go of the keyboard and whose release is still to come.
    std::optional<Grab> pressed_;
};

}  // namespace tolvane::shell::gtk
