// One web-view window: a GtkWindow holding a WebKitWebView, built from a description.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/window_description.h"
#include "shell/navigation.h"
#include "shell/shell.h"

namespace tolvane::shell::gtk {

class GtkApp;

class GtkWebWindow final : public Window {
  public:
    GtkWebWindow(GtkApp& app, std::string label);
    ~GtkWebWindow() override;

    const std::string& label() const override { return label_; }
    const std::string& webview_label() const override { return label_; }
    int scale_factor() const override;
    DeviceSize largest_size() const override;

    GtkApp& app() const { return app_; }
    GtkWindow* gtk_window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    // The page in the view, fed by its load events; its sender is the committed page, not
    // the view's URI, which during a pending navigation is already the next page's (main
    // thread).
    const PageTracker& page() const { return page_; }

    // Builds the native window and its view and starts loading the page (main thread).
    Status build(const WindowDescription& description, NavigationGuard guard,
                 WebKitWebView* related_view);
    // Evaluates an event script in the page without waiting (main thread).
    void run_script(const std::string& script);

  protected:
    Status unminimize_impl() override;
    Status center_impl() override;
    Status show_impl() override;
    Status focus_impl() override;
    Status hide_impl() override;
    Status set_size_impl(double width, double height) override;
    Status start_dragging_impl() override;
    Status make_transparent_impl() override;

  private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean on_user_input(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static gboolean on_draw_clear(GtkWidget*, cairo_t* cr, gpointer);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    // Pins the size of a window the user may not resize (main thread).
    void fix_size(int width, int height);
    // Places a window of that size in the middle of its monitor's work area (main thread).
    void move_to_centre(int width, int height);

    GtkApp& app_;
    std::string label_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    NavigationGuard guard_;
    PageTracker page_;
    bool resizable_ = true;
    // A Quit or Close Window key on its way through the page, which may consume it (the
    // shortcut recorder does). WebKit hands back a key the page left alone as the same event.
    struct PageKey {
        guint32 time;
        guint16 keycode;
    };
    std::optional<PageKey> page_key_;
    // The size last asked for, which a window the user may not resize has (or soon will).
    int asked_width_ = 0;
    int asked_height_ = 0;
    // Centred by center() and not acted on by the user since: size changes stay centred.
    bool keep_centred_ = false;
};

}  // namespace tolvane::shell::gtk
