// The tray icon (GtkStatusIcon: it reports left clicks and shows in XEmbed trays) and its menu.
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "shell/shell.h"

namespace tolvane::shell::gtk {

class GtkApp;

struct Tray {
    GtkApp* app = nullptr;
    TraySpec spec;
    GObject* icon = nullptr;  // GtkStatusIcon
    GtkWidget* menu = nullptr;
    ~Tray();
};

// Builds the icon and its menu; the handlers run on the main thread.
Result<std::unique_ptr<Tray>> build_tray_icon(GtkApp& app, TraySpec spec);
// Takes the icon off the tray (exit work).
void remove_tray_icon(Tray& tray);

}  // namespace tolvane::shell::gtk
