// The in-memory window shell for tests: a real implementation of shell::App and
// shell::Backend without a display. It records every call (window states, sent events,
// opened URLs, notifications, hot keys, the tray), lets tests inject failures, and drives
// commands through the real Bridge as a page would.
//
// Threads: every method is safe to call from any thread. Work passed to dispatch() is
// queued and runs only when the test calls run_pending() (or FakeBackend::run()). Window
// operations asked for while is_main_thread() is false are queued the same way and count
// as done once queued, as in the real shell.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/access_table.h"
#include "config/app_context.h"
#include "shell/app_events.h"
#include "shell/bridge/bridge.h"
#include "shell/lifecycle.h"
#include "shell/navigation.h"
#include "shell/shell.h"
#include "shell/window_size.h"
#include "shell/window_table.h"

namespace tolvane::shell::fake {

class FakeApp;

struct SentEvent {
    std::string label;
    std::string event;
    std::string payload_json;  // compact
    bool operator==(const SentEvent&) const = default;
};

struct Notification {
    std::string title;
    std::string body;
    bool operator==(const Notification&) const = default;
};

// What a page received for a call.
struct Answer {
    bool ok = false;
    std::string body;  // JSON text when ok, else the error text
    bool operator==(const Answer&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << (a.ok ? "ok " : "error ") << a.body;
}
inline std::ostream& operator<<(std::ostream& out, const SentEvent& e) {
    return out << e.label << " " << e.event << " " << e.payload_json;
}

class FakeWindow : public Window {
  public:
    FakeWindow(FakeApp* app, std::string label, bool visible, double width, double height,
               NavigationGuard guard = {});

    const std::string& label() const override { return label_; }
    const std::string& webview_label() const override { return webview_label_; }
    int scale_factor() const override;
    DeviceSize largest_size() const override;

    // Operation names: "unminimize", "center", "show", "focus", "hide", "set_size",
    // "start_dragging", "make_transparent". The next calls of `op` fail with `error`
    // until cleared with an empty error.
    void fail(const std::string& op, const std::string& error);
    void set_minimized(bool minimized);  // as if the user minimized it
    void set_webview_label(std::string label);
    void set_scale_factor(int scale);        // 1 unless set
    void set_largest_size(DeviceSize size);  // X11's largest sides unless set

    // The page, as the web view's load events would move it. A navigation the page starts
    // (a link, a form, its script) asks the guard; let through, the view's address is the
    // new URL at once, but the old page stays, and sends the window's calls, until
    // commit_navigation(). False when the guard cancelled it.
    bool start_navigation(std::string_view url);
    void commit_navigation();
    // A load that is asked and committed at once, past the guard.
    void load_page(std::string url);
    // The guard's answer for a URL text, without navigating.
    bool navigation_allowed(std::string_view url) const;
    std::string view_uri() const;  // the view's address, a pending navigation's included
    CallOrigin sender() const;     // the page whose calls the window sends now

    bool visible() const;
    bool minimized() const;
    bool focused() const;
    bool transparent() const;
    int center_count() const;
    int drag_count() const;
    double width() const;
    double height() const;
    // Every operation that took effect, in order ("unminimize", "center", ...).
    std::vector<std::string> operations() const;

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
    Status run(const std::string& op, std::function<void()> apply);

    FakeApp* app_;
    std::string label_;
    std::string webview_label_;
    const NavigationGuard guard_;
    mutable std::mutex mutex_;
    PageTracker page_;
    std::map<std::string, std::string> failures_;
    bool visible_ = false, minimized_ = false, focused_ = false, transparent_ = false;
    int scale_ = 1;
    DeviceSize largest_{kMaxWindowSide, kMaxWindowSide};
    int centered_ = 0, drags_ = 0;
    double width_ = 0, height_ = 0;
    std::vector<std::string> operations_;
};

class FakeApp : public App {
  public:
    static constexpr const char* kDefaultInvokeKey = "fake-invoke-key-0000";

    // An application with an empty context (no windows configured, empty access table).
    FakeApp();
    explicit FakeApp(std::shared_ptr<const AppContext> context,
                     std::string invoke_key = kDefaultInvokeKey,
                     std::function<bool(Invocation&)> router = nullptr);
    ~FakeApp() override;

    // ---- shell::App ----
    const AppContext& context() const override { return *context_; }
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
    bool dispatch(std::function<void()> work) override;

    // ---- set-up ----
    void set_lifecycle(Lifecycle lifecycle);  // handlers used by the helpers below
    const Lifecycle& lifecycle() const { return lifecycle_; }
    const AppEventListeners& app_events() const { return app_events_; }
    Bridge& bridge() { return *bridge_; }
    const std::string& invoke_key() const { return invoke_key_; }
    // Nothing: the calling thread counts as main when it is the thread that made the app.
    void set_main_thread(std::optional<bool> is_main);
    void set_app_data_dir(Result<std::string> dir);  // default: fails "app data dir not set"

    // ---- windows ----
    // Adds a window directly (no description): its page is local, or remote at `url`.
    std::shared_ptr<FakeWindow> add_window(const std::string& label, bool visible = true,
                                           CallOrigin page = CallOrigin{true, ""});
    std::shared_ptr<FakeWindow> fake_window(std::string_view label);
    std::vector<std::string> window_labels() const;  // in order of creation
    std::vector<WindowDescription> created_descriptions() const;
    void fail_create_window(const std::string& label, const std::string& error);
    // The navigation guard's answer, as the shell asks it: windows without one allow
    // everything, and texts that do not parse as URLs are let through without asking it.
    // False when no window has the label.
    bool navigation_allowed(std::string_view label, std::string_view url);
    // Where a window's page is now (sets the origin of later calls from it).
    void set_page(const std::string& label, CallOrigin page);
    // A close request: refused by the shell, then handed to the window-event handler.
    void request_close(const std::string& label);

    // ---- events ----
    std::vector<SentEvent> sent_events() const;                             // every emit_to
    std::vector<SentEvent> delivered_events(std::string_view label) const;  // to listening pages
    void clear_sent_events();
    void fail_emit_to(const std::string& label, const std::string& error);  // empty: clear
    // Delivers an application event (e.g. "deep-link://new-url") to its listeners, inline.
    void deliver_app_event(const std::string& name, const std::string& payload_json,
                           bool at_launch = false);
    // The run-event handler path: services first, then the handler, inline.
    void deliver_run_event(const RunEvent& event);
    // A second launch handing over: the callback runs on the calling thread, the links among
    // the arguments reach the listeners through the loop (run_pending).
    void deliver_second_instance(std::vector<std::string> args, std::string cwd);

    // ---- pages ----
    // Calls a command as the window's page would (with its page origin and the right key).
    // Nothing when the bridge gave no answer.
    std::optional<Answer> call(const std::string& label, const std::string& cmd,
                               const std::string& args_json = "{}");
    std::optional<Answer> call(const std::string& label, const std::string& cmd,
                               const std::string& args_json, const CallOrigin& origin);
    // Posts a raw message text from the window's page (shell/bridge/message.h).
    std::optional<Answer> post(const std::string& label, const std::string& message,
                               const CallOrigin& origin);

    // ---- services ----
    std::vector<std::string> opened_urls() const;
    void fail_opener(const std::string& error);  // empty: clear
    std::vector<Notification> notifications() const;
    bool app_icon_set() const;
    std::vector<HotKey> registered_hotkeys() const;
    bool hotkey_registered(std::string_view text) const;
    void hold_hotkey(const HotKey& key);  // another program holds it: registering is refused
    // A press or release of a registered hot key; false when it is not registered.
    bool press_hotkey(std::string_view text,
                      ShortcutEvent::State state = ShortcutEvent::State::Pressed);
    void fail_app_data_dir(const std::string& error);

    // ---- tray and menus ----
    void fail_menu_item(const std::string& id, const std::string& error);
    void fail_make_menu(const std::string& error);
    void fail_build_tray(const std::string& error);
    std::optional<TraySpec> tray() const;
    void fire_tray_event(const TrayIconEvent& event);
    void click_tray(TrayIconEvent::Button button = TrayIconEvent::Button::Left,
                    TrayIconEvent::ButtonState state = TrayIconEvent::ButtonState::Up);
    void fire_menu_event(const std::string& id);

    // ---- the loop ----
    // Runs queued work (and the exit, once asked for) until the queue is empty; the count.
    size_t run_pending();
    std::optional<int> exit_code() const;  // set once the exit work ran
    bool exit_requested() const;

  protected:
    Result<std::shared_ptr<Menu>> make_menu_impl(
        std::vector<std::shared_ptr<MenuItem>> items) override;
    Status build_tray_impl(TraySpec spec) override;
    Status register_hotkey_impl(const HotKey& key) override;
    void unregister_hotkey_impl(const HotKey& key) override;

  private:
    std::shared_ptr<const AppContext> context_;
    std::string invoke_key_;
    std::unique_ptr<Bridge> bridge_;
    StateRegistry state_;
    Lifecycle lifecycle_;
    std::thread::id main_thread_;

    WindowTable windows_;
    AppEventListeners app_events_;
    mutable std::mutex mutex_;
    std::optional<bool> main_override_;
    Result<std::string> app_data_dir_{error("app data dir not set")};
    std::vector<WindowDescription> created_;
    std::map<std::string, std::string> create_failures_;
    std::vector<SentEvent> sent_;
    std::vector<SentEvent> delivered_;
    std::map<std::string, std::string, std::less<>> emit_failures_;
    std::vector<std::string> opened_;
    std::string opener_failure_;
    std::vector<Notification> notifications_;
    bool icon_set_ = false;
    std::vector<HotKey> hotkeys_;
    std::vector<HotKey> held_;
    std::map<std::string, std::string> item_failures_;
    std::string menu_failure_, tray_failure_;
    std::optional<TraySpec> tray_;
    std::vector<std::function<void()>> pending_;
    std::optional<int> exit_request_;
    std::optional<int> exit_code_;
};

// Builds a FakeApp from the AppSpec and runs the same lifecycle as the real shell.
class FakeBackend : public Backend {
  public:
    static constexpr int kStillRunning = -1;

    // Called on the new app inside build(), before ready: set the data dir, failures...
    void on_build(std::function<void(FakeApp&)> prepare);
    void fail_build(const std::string& error);  // build() returns this error
    // build() ends the process with status 0, as a second launch does.
    void set_other_instance_running(bool running);
    // The process's own arguments (the program first): their links of the configured schemes
    // reach the "deep-link://new-url" listeners right after ready, as in the real shell.
    void set_launch_args(std::vector<std::string> args);

    Status build(AppSpec spec) override;
    // The first call runs the ready sequence; every call then runs queued work. Returns the
    // exit code once the exit ran, else kStillRunning (the app stays alive for the test).
    int run() override;

    FakeApp& app() { return *app_; }
    bool built() const { return app_ != nullptr; }
    const AppSpec& spec() const { return spec_; }
    // "<service>:<run event kind>" in the order the services saw run events.
    std::vector<std::string> service_log() const;

  private:
    std::function<void(FakeApp&)> prepare_;
    std::string build_error_;
    bool other_instance_ = false;
    std::vector<std::string> launch_args_;
    AppSpec spec_;
    std::unique_ptr<FakeApp> app_;
    bool ready_ = false;
    std::shared_ptr<std::vector<std::string>> service_log_ =
        std::make_shared<std::vector<std::string>>();
};

}  // namespace tolvane::shell::fake
