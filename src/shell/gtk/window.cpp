// Web-view windows on GTK: attributes, navigation guard, close requests, window operations.
#include "shell/gtk/window.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>

#include "shell/gtk/app.h"
#include "shell/gtk/page_bridge.h"
#include "shell/gtk/x11.h"
#include "shell/local_pages.h"
#include "shell/window_size.h"

namespace tolvane::shell::gtk {

GtkWebWindow::GtkWebWindow(GtkApp& app, std::string label)
    : Window(app), app_(app), label_(std::move(label)) {}

GtkWebWindow::~GtkWebWindow() {
    // Windows live as long as the process; the loop is gone when this runs.
}

Status GtkWebWindow::build(const WindowDescription& d, NavigationGuard guard,
                           WebKitWebView* related_view) {
    guard_ = std::move(guard);
    resizable_ = d.resizable;
    WebKitUserContentManager* content = make_bridge_content(app_, *this);
    if (related_view != nullptr) {
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related_view,
                                             "user-content-manager", content, nullptr));
    } else {
        view_ =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app_.web_context(),
                                         "user-content-manager", content, nullptr));
    }
    g_object_unref(content);
    if (view_ == nullptr) return error("failed to create the web view of window " + label_);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, d.title.c_str());
    gtk_window_set_default_size(window_, static_cast<int>(d.width), static_cast<int>(d.height));
    asked_width_ = static_cast<int>(d.width);
    asked_height_ = static_cast<int>(d.height);
    if (d.min_width || d.min_height) {
        GdkGeometry geometry{};
        geometry.min_width = static_cast<int>(d.min_width.value_or(0));
        geometry.min_height = static_cast<int>(d.min_height.value_or(0));
        gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    // A window the user may not resize stays resizable for GTK, pinned by equal minimum and
    // maximum size hints: a GTK window marked not resizable takes the natural size of its
    // web view, which never shrinks, so the page could not size it to its card.
    if (!d.resizable) fix_size(static_cast<int>(d.width), static_cast<int>(d.height));
    gtk_window_set_decorated(window_, d.decorations);
    gtk_window_set_keep_above(window_, d.always_on_top);
    gtk_window_set_skip_taskbar_hint(window_, d.skip_taskbar);
    gtk_window_set_skip_pager_hint(window_, d.skip_taskbar);
    if (d.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    if (d.background_color) {
        const auto& c = *d.background_color;
        GdkRGBA rgba{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0};
        webkit_web_view_set_background_color(view_, &rgba);
    }
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
    // Before the view's own handlers, which take the press.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(on_user_input), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);

    webkit_web_view_load_uri(view_, page_address(d).c_str());
    if (d.visible) {
        gtk_widget_show(GTK_WIDGET(window_));
        if (d.focus) gtk_window_present(window_);
    }
    return ok_status();
}

Status GtkWebWindow::unminimize_impl() {
    return app_.run_on_main([this] { gtk_window_deiconify(window_); });
}

Status GtkWebWindow::center_impl() {
    return app_.run_on_main([this] {
        int w = asked_width_, h = asked_height_;
        if (resizable_) gtk_window_get_size(window_, &w, &h);
        move_to_centre(w, h);
        // A page sizes its window only once it is shown (hidden, it has no width to lay out
        // at), and again when an opening changes its content: until the user acts on the
        // window, those sizes keep it centred.
        keep_centred_ = true;
    });
}

void GtkWebWindow::move_to_centre(int width, int height) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                                 : gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_move(window_, area.x + (area.width - width) / 2,
                    area.y + (area.height - height) / 2);
}

gboolean GtkWebWindow::on_user_input(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<GtkWebWindow*>(self)->keep_centred_ = false;
    return FALSE;
}

Status GtkWebWindow::show_impl() {
    return app_.run_on_main([this] { gtk_widget_show(GTK_WIDGET(window_)); });
}

Status GtkWebWindow::focus_impl() {
    return app_.run_on_main([this] {
        // A real server time lets the window manager activate us over another program.
        guint32 time = gtk_get_current_event_time();
        if (time == GDK_CURRENT_TIME) time = app_.last_user_time();
        GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
        if (time == GDK_CURRENT_TIME && native != nullptr && GDK_IS_X11_WINDOW(native)) {
            time = gdk_x11_get_server_time(native);
        }
        gtk_window_present_with_time(window_, time);
    });
}

Status GtkWebWindow::hide_impl() {
    return app_.run_on_main([this] {
        keep_centred_ = false;
        gtk_widget_hide(GTK_WIDGET(window_));
    });
}

Status GtkWebWindow::set_size_impl(double width, double height) {
    return app_.run_on_main([this, width, height] {
        // Asked again here: the scale or the screens may have changed since the bridge asked.
        const int scale = scale_factor();
        const DeviceSize room = largest_size();
        auto w = window_side(width, scale, room.width), h = window_side(height, scale, room.height);
        if (!w || !h) return;
        if (!resizable_) fix_size(*w, *h);
        gtk_window_resize(window_, *w, *h);
        asked_width_ = *w;
        asked_height_ = *h;
        if (keep_centred_) move_to_centre(*w, *h);
    });
}

int GtkWebWindow::scale_factor() const {
    return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

DeviceSize GtkWebWindow::largest_size() const {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    DeviceSize out;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        out.width = std::max(out.width, area.width * scale);
        out.height = std::max(out.height, area.height * scale);
    }
    if (out.width <= 0 || out.height <= 0) {
        // No monitor reported: the screen's root window spans what there is.
        GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(window_)));
        const int scale = gdk_window_get_scale_factor(root);
        out = {gdk_window_get_width(root) * scale, gdk_window_get_height(root) * scale};
    }
    return {std::min(out.width, kMaxWindowSide), std::min(out.height, kMaxWindowSide)};
}

void GtkWebWindow::fix_size(int width, int height) {
    GdkGeometry geometry{};
    geometry.min_width = geometry.max_width = width;
    geometry.min_height = geometry.max_height = height;
    gtk_window_set_geometry_hints(
        window_, nullptr, &geometry,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

Status GtkWebWindow::start_dragging_impl() {
    return app_.run_on_main([this] {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
        GdkSeat* seat = gdk_display_get_default_seat(display);
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer == nullptr) return;
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        gtk_window_begin_move_drag(window_, 1, x, y, gtk_get_current_event_time());
    });
}

void GtkWebWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    const char* uri = webkit_web_view_get_uri(view);
    PageTracker& page = static_cast<GtkWebWindow*>(self)->page_;
    if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED) {
        page.navigation_started(uri ? uri : "");
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        page.load_committed(uri ? uri : "");
    }
}

gboolean GtkWebWindow::on_draw_clear(GtkWidget*, cairo_t* cr, gpointer) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    return FALSE;
}

Status GtkWebWindow::make_transparent_impl() {
    if (window_ == nullptr) return error("the native window of " + label_ + " is missing");
    if (view_ == nullptr) return error("capture_content_missing");
    GtkWidget* widget = GTK_WIDGET(window_);
    GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget));
    // Without a 32-bit visual the margin stays opaque; that is no failure.
    if (rgba != nullptr) {
        bool realized = gtk_widget_get_realized(widget);
        bool visible = gtk_widget_get_visible(widget);
        if (realized) gtk_widget_unrealize(widget);
        gtk_widget_set_visual(widget, rgba);
        if (visible) gtk_widget_show(widget);
    }
    gtk_widget_set_app_paintable(widget, TRUE);
    g_signal_connect(widget, "draw", G_CALLBACK(on_draw_clear), nullptr);
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
    // A small overlay page is painted without GL: with GL, a view's first show and each new
    // size set up buffers and shaders first (seconds with a software GL), and the page has
    // no content that needs layers. Its own settings object, as a related view shares them.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
    webkit_web_view_set_settings(view_, settings);
    g_object_unref(settings);
    return ok_status();
}

void GtkWebWindow::run_script(const std::string& script) {
    webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean GtkWebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<GtkWebWindow*>(self);
    // The close is refused; the window-event handler decides (it hides the window).
    w->app_.deliver_window_event(*w, WindowEvent::Kind::CloseRequested);
    return TRUE;
}

gboolean GtkWebWindow::on_key(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* w = static_cast<GtkWebWindow*>(self);
    w->keep_centred_ = false;
    GdkModifierType mods =
        static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
    if (mods != GDK_CONTROL_MASK) return FALSE;
    guint key = gdk_keyval_to_lower(event->keyval);
    // GTK has no application menu: its Quit and Close Window keys live here.
    if (key != GDK_KEY_q && key != GDK_KEY_w) return FALSE;
    const bool back_from_page = w->page_key_ && w->page_key_->time == event->time &&
                                w->page_key_->keycode == event->hardware_keycode;
    w->page_key_.reset();
    if (!back_from_page && gtk_window_get_focus(w->window_) == GTK_WIDGET(w->view_)) {
        // The page sees the key first; the window passes it on to the focused view.
        w->page_key_ = PageKey{event->time, event->hardware_keycode};
        return FALSE;
    }
    if (key == GDK_KEY_q) {
        w->app_.exit(0);
    } else {
        w->app_.deliver_window_event(*w, WindowEvent::Kind::CloseRequested);
    }
    // A key back from the page goes on to the view too, which expects it once more.
    return back_from_page ? FALSE : TRUE;
}

gboolean GtkWebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
    auto* w = static_cast<GtkWebWindow*>(self);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri == nullptr || navigation_allowed(w->guard_, uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace tolvane::shell::gtk
