// GtkStatusIcon is deprecated in GTK 3 but is the one tray icon here that reports left
// clicks; its deprecation warnings are silenced for this file only.
#include "shell/gtk/tray.h"

#include "shell/gtk/app.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tolvane::shell::gtk {

namespace {

GtkStatusIcon* status(Tray& t) {
    return GTK_STATUS_ICON(t.icon);
}

// Fills the fields every icon event shares: the pointer position from the event's root coordinates
// and, when GTK can report where the icon sits on screen, its rectangle; otherwise the rectangle
// fields keep their defaults.
TrayIconEvent base_event(Tray& t, double x, double y) {
    TrayIconEvent e;
    e.tray_id = t.spec.id;
    e.x = x;
    e.y = y;
    GdkRectangle area{};
    if (gtk_status_icon_get_geometry(status(t), nullptr, &area, nullptr)) {
        e.rect_x = area.x;
        e.rect_y = area.y;
        e.rect_w = area.width;
        e.rect_h = area.height;
    }
    return e;
}

// GDK button numbers: 3 is right and 2 is middle; 1 and any other number, such as extra buttons,
// count as left.
TrayIconEvent::Button button_of(guint button) {
    if (button == 3) return TrayIconEvent::Button::Right;
    if (button == 2) return TrayIconEvent::Button::Middle;
    return TrayIconEvent::Button::Left;
}

void deliver(Tray& t, const TrayIconEvent& e) {
    if (t.spec.on_icon_event) t.spec.on_icon_event(*t.app, e);
}

gboolean on_press(GtkStatusIcon*, GdkEventButton* ev, gpointer data) {
    auto& t = *static_cast<Tray*>(data);
    TrayIconEvent e = base_event(t, ev->x_root, ev->y_root);
    e.button = button_of(ev->button);
    // GDK sends plain presses before the double-press event, so a double click arrives as Click
    // Down events followed by DoubleClick.
    if (ev->type == GDK_2BUTTON_PRESS) {
        e.kind = TrayIconEvent::Kind::DoubleClick;
        deliver(t, e);
        return TRUE;
    }
    // Triple presses are swallowed without an event.
    if (ev->type != GDK_BUTTON_PRESS) return TRUE;
    e.kind = TrayIconEvent::Kind::Click;
    e.state = TrayIconEvent::ButtonState::Down;
    // When there is a menu, the right button always opens it; the left one opens it only when the
    // spec asks for that.
    bool open_menu =
        t.menu != nullptr && (ev->button == 3 || (ev->button == 1 && t.spec.menu_on_left_click));
    if (open_menu) {
        // Placed at the icon by GTK's status-icon helper; the button and timestamp tie the menu's
        // grab to this press.
        gtk_menu_popup(GTK_MENU(t.menu), nullptr, nullptr, gtk_status_icon_position_menu, status(t),
                       ev->button, ev->time);
    }
    // The click is still reported when it opened the menu.
    deliver(t, e);
    return TRUE;
}

gboolean on_release(GtkStatusIcon*, GdkEventButton* ev, gpointer data) {
    auto& t = *static_cast<Tray*>(data);
    TrayIconEvent e = base_event(t, ev->x_root, ev->y_root);
    e.kind = TrayIconEvent::Kind::Click;
    e.button = button_of(ev->button);
    e.state = TrayIconEvent::ButtonState::Up;
    deliver(t, e);
    return TRUE;
}

// Per-item closure data naming the tray and the item id an activation reports; the signal
// connection owns it.
struct ItemLink {
    Tray* tray;
    std::string id;
};

void on_activate(GtkMenuItem*, gpointer data) {
    auto* link = static_cast<ItemLink*>(data);
    if (link->tray->spec.on_menu_event) {
        link->tray->spec.on_menu_event(*link->tray->app, MenuEvent{link->id});
    }
}

// Runs when the handler is disconnected, which happens as the item widget is destroyed along with
// the menu.
void free_link(gpointer data, GClosure*) {
    delete static_cast<ItemLink*>(data);
}

GdkPixbuf* pixbuf_from_rgba(const TraySpec& spec) {
    // Example: a 16x16 icon needs 16*16*4 = 1024 bytes; bytes past that are ignored, and fewer
    // reject the picture.
    size_t need = size_t{spec.width} * spec.height * 4;
    if (spec.width == 0 || spec.height == 0 || spec.rgba.size() < need) return nullptr;
    // The bytes are copied, so the pixbuf does not depend on the spec's buffer.
    GBytes* bytes = g_bytes_new(spec.rgba.data(), need);
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(spec.width),
                                  static_cast<int>(spec.height), static_cast<int>(spec.width * 4));
    g_bytes_unref(bytes);
    return pixbuf;
}

}  // namespace

// The menu was ref-sunk at build time, so destroying it leaves that reference behind; the unref
// releases it.
Tray::~Tray() {
    if (menu) {
        gtk_widget_destroy(menu);
        g_object_unref(menu);
    }
    if (icon) g_object_unref(icon);
}

Result<std::unique_ptr<Tray>> build_tray_icon(GtkApp& app, TraySpec spec) {
    auto tray = std::make_unique<Tray>();
    tray->app = &app;
    tray->spec = std::move(spec);
    GdkPixbuf* pixbuf = pixbuf_from_rgba(tray->spec);
    if (pixbuf == nullptr) return error("the tray icon's picture is not width x height RGBA");
    GtkStatusIcon* icon = gtk_status_icon_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    if (icon == nullptr) return error("failed to create the tray icon");
    tray->icon = G_OBJECT(icon);
    gtk_status_icon_set_name(icon, tray->spec.id.c_str());
    gtk_status_icon_set_title(icon, tray->spec.id.c_str());
    if (!tray->spec.tooltip.empty())
        gtk_status_icon_set_tooltip_text(icon, tray->spec.tooltip.c_str());

    if (tray->spec.menu) {
        GtkWidget* menu = gtk_menu_new();
        g_object_ref_sink(menu);
        for (const auto& item : tray->spec.menu->items) {
            GtkWidget* widget = gtk_menu_item_new_with_label(item->text.c_str());
            gtk_widget_set_sensitive(widget, item->enabled);
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate),
                                  new ItemLink{tray.get(), item->id}, free_link, GConnectFlags(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
            gtk_widget_show(widget);
        }
        tray->menu = menu;
    }
    g_signal_connect(icon, "button-press-event", G_CALLBACK(on_press), tray.get());
    g_signal_connect(icon, "button-release-event", G_CALLBACK(on_release), tray.get());
    gtk_status_icon_set_visible(icon, TRUE);
    return tray;
}

// Only hides the icon; the icon, menu and their handlers stay until the Tray is destroyed.
void remove_tray_icon(Tray& tray) {
    if (tray.icon) gtk_status_icon_set_visible(status(tray), FALSE);
}

}  // namespace tolvane::shell::gtk

#pragma GCC diagnostic pop
