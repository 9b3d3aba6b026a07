// The GTK application object: windows by label, events, services. Internal to shell/gtk/.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/app_events.h"
#include "shell/bridge/bridge.h"
#include "shell/lifecycle.h"
#include "shell/shell.h"
#include "shell/single_instance.h"
#include "shell/window_table.h"

namespace tolvane::shell::gtk {

class GtkWebWindow;
class HotKeys;
class Notifier;
struct Tray;

// Implements `App` on GTK and WebKit. Windows are kept in `windows_` by label. Page events go
// through `bridge_`, and app events go to `app_events_`. Services are created by `start_services`
// according to `spec_.services`.
class GtkApp final : public App {
  public:
    GtkApp(AppSpec spec, std::vector<std::string> args);
    ~GtkApp() override;

    // ---- App ----
    const AppContext& context() const override { return *spec_.context; }
    StateRegistry& state() override { return state_; }
    bool is_main_thread() const override;
    std::shared_ptr<Window> window(std::string_view label) override;
    Status create_window(const WindowDescription& description, NavigationGuard guard) override;
    Status emit_to(std::string_view label, std::string_view event,
                   const JsonValue& payload) override;
    void listen(std::string_view event, std::function<void(const AppEvent&)> handler) override;
    bool page_listens(std::string_view label, std::string_view event) const override;
    void on_page_listen(std::string_view label, std::string_view event,
                        std::function<void()> handler) override;
    void answer_with_event(std::string_view label, std::string_view event,
                           std::vector<std::string> commands) override;
    Result<std::string> app_data_dir() override;
    bool set_app_icon_png(const uint8_t* data, size_t size) override;
    Result<std::shared_ptr<MenuItem>> make_menu_item(std::string id, std::string text,
                                                     bool enabled) override;
    void notify(std::string title, std::string body) override;
    Status open_url(std::string_view url) override;
    void exit(int code) override;
    // Queues work on the GTK main loop from any thread; returns false once the loop has ended.
    bool dispatch(std::function<void()> work) override;

    // ---- inside the shell ----
    // Main thread, after gtk_init: the services' set-up hooks in registration order.
    void start_services(int listen_fd, std::string socket_path);
    // The loop: ready at its start, then the exit sequence; returns the exit code.
    int run_loop();

    Bridge& bridge() { return bridge_; }
    // Null until `start_services` has run.
    WebKitWebContext* web_context() const { return web_context_; }
    const std::string& csp() const;
    // Window events from GTK (main thread).
    void deliver_window_event(GtkWebWindow& window, WindowEvent::Kind kind);
    // The newest X server time of a user action the shell saw (hot-key press), for focus.
    guint32 last_user_time() const { return last_user_time_.load(); }
    // Called from the hot-key callback with the event's time.
    void note_user_time(guint32 t) { last_user_time_.store(t); }

  protected:
    Result<std::shared_ptr<Menu>> make_menu_impl(
        std::vector<std::shared_ptr<MenuItem>> items) override;
    Status build_tray_impl(TraySpec spec) override;
    Status register_hotkey_impl(const HotKey& key) override;
    void unregister_hotkey_impl(const HotKey& key) override;

  private:
    // Runs once, as the loop's first idle work.
    void on_ready();

    // Declared first because `bridge_` and `lifecycle_` are initialised from it.
    AppSpec spec_;
    std::vector<std::string> args_;
    // The thread that constructed the app; `is_main_thread` compares against it.
    std::thread::id main_thread_;
    StateRegistry state_;
    Bridge bridge_;
    // `start_services` adds hooks to it, such as stopping the single-instance server on exit.
    Lifecycle lifecycle_;
    WebKitWebContext* web_context_ = nullptr;

    WindowTable windows_;
    AppEventListeners app_events_;

    // Owns the listening socket once `start_services` has handed the descriptor over.
    std::unique_ptr<SingleInstanceServer> single_instance_;
    std::unique_ptr<HotKeys> hotkeys_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Tray> tray_;

    // Atomic because `dispatch` may be called from any thread; cleared when `gtk_main` returns.
    std::atomic<bool> accepting_{true};
    // Written from the hot-key callback; zero until a key press is seen.
    std::atomic<guint32> last_user_time_{0};
    GMainLoop* loop_ = nullptr;
    // Written by the work `exit` queues, then read by `run_loop` after the loop ends.
    int exit_code_ = 0;
};

}  // namespace tolvane::shell::gtk
