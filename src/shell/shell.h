// The window shell: the whole contract between the program and the platform. The GTK
// shell (shell/gtk/) and the in-memory fake (shell/fake/) each implement it; nothing else
// knows which one runs. The program never includes a platform header.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/hotkey.h"
#include "shell/state_registry.h"
#include "support/json/value.h"
#include "support/result.h"
#include "support/url/url.h"

namespace tolvane {

struct AppContext;  // config/app_context.h: the built-in configuration and access table
struct WindowDescription;

namespace shell {

class App;

// ---- events -----------------------------------------------------------------------------

// A CloseRequested event reaches the handler after the shell refused the close: the window
// stays open unless the handler hides it.
struct WindowEvent {
    enum class Kind : uint8_t { CloseRequested, Destroyed, Focused, Moved, Resized, Other };
    Kind kind = Kind::Other;
};

struct RunEvent {
    enum class Kind : uint8_t { Ready, Reopen, ExitRequested, Exit, Other };
    Kind kind = Kind::Other;
    int exit_code = 0;  // Exit, ExitRequested
};

struct TrayIconEvent {
    enum class Kind : uint8_t { Click, DoubleClick, Enter, Move, Leave };
    enum class Button : uint8_t { Left, Right, Middle };
    enum class ButtonState : uint8_t { Up, Down };
    Kind kind = Kind::Click;
    std::string tray_id;
    double x = 0, y = 0;                                    // pointer position
    double rect_x = 0, rect_y = 0, rect_w = 0, rect_h = 0;  // the icon's rectangle
    Button button = Button::Left;                           // Click and DoubleClick only
    ButtonState state = ButtonState::Up;                    // Click only
};

// One delivery of an application event to the program's listeners.
struct AppEvent {
    std::string payload_json;
    // The links of a "deep-link://new-url" delivery came with this process's own launch
    // arguments, not with a later launch that handed over.
    bool at_launch = false;
};

struct MenuEvent {
    std::string id;  // the chosen item's identifier
};

// ---- windows ----------------------------------------------------------------------------

struct DeviceSize {
    int width = 0;
    int height = 0;
};

// A web-view window, found by label. Operations asked for on the main thread take effect
// at once; asked for on another thread they are passed to the event loop in order and
// succeed once passed (they fail only when the loop no longer accepts work).
//
// The public operations check the rules every shell shares, then call the backend's
// *_impl hook, which does only the platform part.
class Window {
  public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    // The label of the web view the window carries (the same as the window's in both shells).
    virtual const std::string& webview_label() const = 0;
    Status unminimize() { return unminimize_impl(); }
    Status center() { return center_impl(); }
    Status show() { return show_impl(); }
    Status focus() { return focus_impl(); }
    Status hide() { return hide_impl(); }
    // Logical pixels; "invalid window size" unless both sides are at least one device pixel
    // and fit the platform's window sides.
    Status set_size(double width, double height);
    // Device pixels per logical pixel (main thread).
    virtual int scale_factor() const = 0;
    // The largest width and height of the screens the window may be shown on, in device
    // pixels (main thread).
    virtual DeviceSize largest_size() const = 0;
    Status start_dragging() { return start_dragging_impl(); }
    // Makes the native window show nothing but the page: no opaque background, no clipping
    // at the view's bounds (main thread only). Errors: "capture_content_missing",
    // "capture_layer_missing", or the shell's own text when the native window cannot be
    // obtained.
    Status make_transparent();

  protected:
    explicit Window(App& app) : owner_(app) {}

    virtual Status unminimize_impl() = 0;
    virtual Status center_impl() = 0;
    virtual Status show_impl() = 0;
    virtual Status focus_impl() = 0;
    virtual Status hide_impl() = 0;
    virtual Status set_size_impl(double width, double height) = 0;
    virtual Status start_dragging_impl() = 0;
    virtual Status make_transparent_impl() = 0;

  private:
    App& owner_;
};

// Asked for every navigation of a window's page (first load, links, forms, script, frames);
// false cancels it silently. URL texts that do not parse are let through without reaching
// the guard (shell/navigation.h, the rule both shells run).
using NavigationGuard = std::function<bool(const Url&)>;

// ---- tray -------------------------------------------------------------------------------

struct MenuItem {
    std::string id;
    std::string text;
    bool enabled = true;
};

struct Menu {
    std::vector<std::shared_ptr<MenuItem>> items;
};

struct TraySpec {
    std::string id;
    std::vector<uint8_t> rgba;  // raw RGBA, not premultiplied
    uint32_t width = 0, height = 0;
    bool icon_is_template = false;
    std::string tooltip;
    std::shared_ptr<Menu> menu;
    bool menu_on_left_click = true;
    std::function<void(App&, const TrayIconEvent&)> on_icon_event;
    std::function<void(App&, const MenuEvent&)> on_menu_event;
};

// ---- the application handle -------------------------------------------------------------

// The shells' error once the event loop has ended and takes no more work.
inline constexpr const char* kLoopEndedText = "the event loop no longer accepts work";

// Everything the program reaches through the running application. Safe to share with the
// reminder thread and the link listener: every method says which threads may call it.
class App {
  public:
    virtual ~App() = default;

    // The configuration the application was built with (any thread, read-only).
    virtual const AppContext& context() const = 0;
    // Managed state by type (any thread).
    virtual StateRegistry& state() = 0;
    virtual bool is_main_thread() const = 0;

    // Windows by label, or nullptr (any thread).
    virtual std::shared_ptr<Window> window(std::string_view label) = 0;
    // Builds a web-view window from a description, with a navigation guard (main thread).
    // The error is the shell's own text.
    virtual Status create_window(const WindowDescription& description, NavigationGuard guard) = 0;

    // Queues the event to the window's page without waiting (any thread). Fails when no
    // window has that label or the loop no longer accepts work.
    virtual Status emit_to(std::string_view label, std::string_view event,
                           const JsonValue& payload) = 0;
    // Listens to an application event ("deep-link://new-url"); the handler gets every later
    // delivery on the main thread.
    virtual void listen(std::string_view event, std::function<void(const AppEvent&)> handler) = 0;
    // True when the page of that window listens to the page event now (any thread).
    virtual bool page_listens(std::string_view label, std::string_view event) const = 0;
    // Calls `handler` each time the page of that window starts listening to the page event,
    // on the thread the bridge runs on (main), before the page's call is answered.
    virtual void on_page_listen(std::string_view label, std::string_view event,
                                std::function<void()> handler) = 0;
    // From now on each delivery of the page event to that window carries the answers of
    // these commands (called without arguments, as the page would call them), which the
    // page's listeners then get without a round trip to the program (main thread).
    virtual void answer_with_event(std::string_view label, std::string_view event,
                                   std::vector<std::string> commands) = 0;

    // The per-user application data folder joined with the bundle identifier.
    virtual Result<std::string> app_data_dir() = 0;
    // Makes PNG bytes the application's icon (main thread). False when the bytes are no image.
    virtual bool set_app_icon_png(const uint8_t* data, size_t size) = 0;

    // Tray and menus (main thread). Errors are the shell's own text.
    virtual Result<std::shared_ptr<MenuItem>> make_menu_item(std::string id, std::string text,
                                                             bool enabled) = 0;
    // Refuses a missing item.
    Result<std::shared_ptr<Menu>> make_menu(std::vector<std::shared_ptr<MenuItem>> items);
    // One tray icon per application, built on the main thread from a picture of
    // width x height RGBA pixels.
    Status build_tray(TraySpec spec);

    // System-wide hot keys (main thread; an unregister from elsewhere is ignored).
    // Registering a combination that is already registered, by this program too and written
    // another way, is refused (hotkey_registered_text), as is one another program holds
    // (hotkey_taken_text).
    Status register_hotkey(const HotKey& key);
    void unregister_hotkey(const HotKey& key);
    // Parse, then register; one failure, not told apart.
    Status register_shortcut_text(std::string_view text);
    // Parse, then unregister; the outcome is ignored.
    void unregister_shortcut_text(std::string_view text);

    // Posts a notification from any thread without waiting for its outcome.
    virtual void notify(std::string title, std::string body) = 0;
    // Opens a URL with the system opener (argument vector, never a shell).
    virtual Status open_url(std::string_view url) = 0;

    // Ends the event loop; the process exits with the code after the exit work.
    virtual void exit(int code) = 0;
    // Runs work on the main thread's event loop, in order (any thread).
    virtual bool dispatch(std::function<void()> work) = 0;
    // Runs the work at once on the main thread, else passes it to the loop (any thread). Fails
    // only when the loop no longer accepts work; what window operations are made of.
    Status run_on_main(std::function<void()> work);

  protected:
    // The platform parts, called once the shared rules passed.
    virtual Result<std::shared_ptr<Menu>> make_menu_impl(
        std::vector<std::shared_ptr<MenuItem>> items) = 0;
    virtual Status build_tray_impl(TraySpec spec) = 0;
    virtual Status register_hotkey_impl(const HotKey& key) = 0;
    virtual void unregister_hotkey_impl(const HotKey& key) = 0;

  private:
    std::atomic<bool> tray_built_{false};
};

// The refusals of register_hotkey, worded the same by every shell.
std::string hotkey_registered_text(const HotKey& key);
std::string hotkey_taken_text(const HotKey& key);

// ---- building and running ---------------------------------------------------------------

// What a page call looks like when the bridge hands it to the program's router.
struct Invocation {
    std::string command;
    // The arguments: normally a JSON object; `bytes` set when the page sent a raw payload;
    // `payload_error` (the JSON reader's message) when the argument text could not be read.
    JsonValue payload = JsonValue::object();
    std::optional<std::vector<uint8_t>> bytes;
    std::optional<std::string> payload_error;
    // The argument whose value holds the unreadable text, when the fault lies inside one.
    std::optional<std::string> payload_error_key;
    std::string window_label;
    std::string webview_label;
    App* app = nullptr;
    // Answers the page exactly once: ok with JSON text, or the error text.
    std::function<void(bool ok, std::string body)> respond;
};

enum class Service : uint8_t { Notification, Opener, DeepLink, SingleInstance, GlobalShortcut };

struct Handlers {
    std::function<bool(Invocation&)> router;  // false: not one of the program's commands
    std::function<Status(App&)> setup;
    std::function<void(App&, Window&, const WindowEvent&)> window_event;
    std::function<void(App&, const RunEvent&)> run_event;
    std::function<void(App&, std::vector<std::string> args, std::string cwd)> second_instance;
    std::function<void(App&, const HotKey&, const ShortcutEvent&)> shortcut;
};

struct AppSpec {
    std::string invoke_key;         // carried by the bridge's page script
    std::vector<Service> services;  // in registration order
    Handlers handlers;
    std::shared_ptr<const AppContext> context;
};

// One platform: builds the application (a second launch ends the process here with status
// 0), then runs the event loop. The error of build() is the shell's diagnostic text.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual Status build(AppSpec spec) = 0;
    // Runs the loop on the calling (main) thread until exit; returns the exit code.
    virtual int run() = 0;
};

}  // namespace shell
}  // namespace tolvane
