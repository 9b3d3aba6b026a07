/*
 * FakeApp implements App entirely in memory. Windows live in a WindowTable, while sent events,
 * opened URLs, notifications, hot keys and the tray are recorded in members guarded by mutex_.
 * Per-label or per-id failure texts, set by the fail_* methods, are checked before an operation
 * takes effect. Page calls are built as the same message text the page script posts and handed to
 * the real Bridge, which answers through a callback. dispatch queues work that only run_pending
 * drains; exit queues one last task that runs the lifecycle's exit, stores the code and empties
 * the queue.
 */
#include <algorithm>

#include "shell/bridge/message.h"
#include "shell/fake/fake_shell.h"
#include "shell/local_pages.h"

namespace tolvane::shell::fake {
namespace {

// The address a page of that origin has: a local page, or the remote URL.
std::string address_of(const CallOrigin& page) {
    // A local page always maps to the single root address built from kPageScheme and kPageHost,
    // whatever its url field holds; a remote page keeps its own URL.
    return page.local ? std::string(kPageScheme) + "://" + kPageHost + "/" : page.url;
}

// Indent -1 gives the one-line form that SentEvent stores. The replace handler substitutes invalid
// UTF-8 in strings instead of throwing, so recording an event never throws on odd payload text.
std::string compact(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

// Only the eight-byte PNG signature is checked. The size must be strictly larger than the
// signature, so a buffer holding just the signature is refused; null data is refused before any
// byte is read.
bool is_png(const uint8_t* data, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return data != nullptr && size > sizeof kSignature &&
           std::equal(kSignature, kSignature + sizeof kSignature, data);
}

}  // namespace

FakeApp::FakeApp() : FakeApp(std::make_shared<AppContext>()) {}

// Members initialise in declaration order (context_, invoke_key_, bridge_), so invoke_key_ copies
// the parameter before it is moved into the Bridge. main_thread_ records the constructing thread
// as the main one.
FakeApp::FakeApp(std::shared_ptr<const AppContext> context, std::string invoke_key,
                 std::function<bool(Invocation&)> router)
    : context_(std::move(context)),
      invoke_key_(invoke_key),
      bridge_(std::make_unique<Bridge>(std::move(invoke_key), std::move(router))),
      main_thread_(std::this_thread::get_id()) {}

FakeApp::~FakeApp() = default;

// An override from set_main_thread wins over the thread comparison, so a test can make any thread
// count as main, or as not main.
bool FakeApp::is_main_thread() const {
    std::lock_guard<std::mutex> lk(mutex_);
    if (main_override_) return *main_override_;
    return std::this_thread::get_id() == main_thread_;
}

void FakeApp::set_main_thread(std::optional<bool> is_main) {
    std::lock_guard<std::mutex> lk(mutex_);
    main_override_ = is_main;
}

void FakeApp::set_lifecycle(Lifecycle lifecycle) {
    std::lock_guard<std::mutex> lk(mutex_);
    lifecycle_ = std::move(lifecycle);
}

// ---- windows ----------------------------------------------------------------------------

std::shared_ptr<Window> FakeApp::window(std::string_view label) {
    return windows_.find(label);
}

std::shared_ptr<FakeWindow> FakeApp::fake_window(std::string_view label) {
    return std::static_pointer_cast<FakeWindow>(windows_.find(label));
}

// The checks run in a fixed order: the table's check on thread and label, then any injected
// failure, then building the window and its first navigation, then adding it. The description is
// recorded only when every step succeeds.
Status FakeApp::create_window(const WindowDescription& description, NavigationGuard guard) {
    if (Status free = windows_.may_create(is_main_thread(), description.label); !free) return free;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        // Because this check comes after may_create, a label already in use reports the table's
        // error even when a failure is injected for it.
        if (auto f = create_failures_.find(description.label); f != create_failures_.end()) {
            return error(f->second);
        }
    }
    auto window =
        std::make_shared<FakeWindow>(this, description.label, description.visible,
                                     description.width, description.height, std::move(guard));
    // The first load passes the guard like every later one, and commits at once here.
    if (window->start_navigation(page_address(description))) window->commit_navigation();
    // A failed add returns its error; the window made above is then dropped and the description is
    // not recorded.
    if (Status added = windows_.add(window); !added) return added;
    std::lock_guard<std::mutex> lk(mutex_);
    created_.push_back(description);
    return ok_status();
}

// This path skips descriptions, the guard and injected failures, and always uses an 800 by 600
// size.
std::shared_ptr<FakeWindow> FakeApp::add_window(const std::string& label, bool visible,
                                                CallOrigin page) {
    auto window = std::make_shared<FakeWindow>(this, label, visible, 800, 600);
    window->load_page(address_of(page));
    // A duplicate label is treated as a mistake in the test and faults instead of returning an
    // error.
    if (!windows_.add(window)) fault("add_window: a window labelled " + label + " exists");
    return window;
}

std::vector<std::string> FakeApp::window_labels() const {
    std::vector<std::string> labels;
    for (const auto& window : windows_.all()) labels.push_back(window->label());
    return labels;
}

std::vector<WindowDescription> FakeApp::created_descriptions() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return created_;
}

// An empty error clears the label's injected failure; any other text replaces it.
void FakeApp::fail_create_window(const std::string& label, const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (error.empty()) {
        create_failures_.erase(label);
    } else {
        create_failures_[label] = error;
    }
}

// Returns false for an unknown label; otherwise the window's guard decides.
bool FakeApp::navigation_allowed(std::string_view label, std::string_view url) {
    auto window = fake_window(label);
    return window && window->navigation_allowed(url);
}

void FakeApp::set_page(const std::string& label, CallOrigin page) {
    if (auto window = fake_window(label)) window->load_page(address_of(page));
}

// An unknown label is ignored. Otherwise the close request goes through the shared shell path with
// the current lifecycle, as in the real shell.
void FakeApp::request_close(const std::string& label) {
    auto window = fake_window(label);
    if (!window) return;
    shell::deliver_window_event(*this, lifecycle_, *window,
                                WindowEvent{WindowEvent::Kind::CloseRequested});
}

// ---- events -----------------------------------------------------------------------------

Status FakeApp::emit_to(std::string_view label, std::string_view event, const JsonValue& payload) {
    // An unknown label fails first with the table's error, then any injected failure applies, then
    // the loop-ended text once the exit has run. Every accepted event goes into sent_.
    if (auto found = windows_.get(label); !found) return std::move(found).take_error();
    std::lock_guard<std::mutex> lk(mutex_);
    if (auto f = emit_failures_.find(label); f != emit_failures_.end()) return error(f->second);
    if (exit_code_) return error(kLoopEndedText);
    SentEvent sent{std::string(label), std::string(event), compact(payload)};
    // Listening is checked at send time, so a page that starts listening later never sees earlier
    // events in delivered_events.
    if (bridge_->listening(label, event)) delivered_.push_back(sent);
    sent_.push_back(std::move(sent));
    return ok_status();
}

std::vector<SentEvent> FakeApp::sent_events() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return sent_;
}

std::vector<SentEvent> FakeApp::delivered_events(std::string_view label) const {
    std::lock_guard<std::mutex> lk(mutex_);
    std::vector<SentEvent> out;
    for (const SentEvent& e : delivered_) {
        if (e.label == label) out.push_back(e);
    }
    return out;
}

// Both records are cleared together, so delivered_events stays a subset of sent_events.
void FakeApp::clear_sent_events() {
    std::lock_guard<std::mutex> lk(mutex_);
    sent_.clear();
    delivered_.clear();
}

void FakeApp::fail_emit_to(const std::string& label, const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (error.empty()) {
        emit_failures_.erase(label);
    } else {
        emit_failures_[label] = error;
    }
}

void FakeApp::listen(std::string_view event, std::function<void(const AppEvent&)> handler) {
    app_events_.add(event, std::move(handler));
}

bool FakeApp::page_listens(std::string_view label, std::string_view event) const {
    return bridge_->listening(label, event);
}

void FakeApp::on_page_listen(std::string_view label, std::string_view event,
                             std::function<void()> handler) {
    bridge_->on_listen(std::string(label), std::string(event), std::move(handler));
}

void FakeApp::answer_with_event(std::string_view label, std::string_view event,
                                std::vector<std::string> commands) {
    bridge_->answer_with(std::string(label), std::string(event), std::move(commands));
}

void FakeApp::deliver_app_event(const std::string& name, const std::string& payload_json,
                                bool at_launch) {
    app_events_.deliver(name, AppEvent{payload_json, at_launch});
}

void FakeApp::deliver_run_event(const RunEvent& event) {
    shell::deliver_run_event(*this, lifecycle_, event);
}

// The launch arguments are handed to the shared second-instance path with this app's lifecycle and
// listeners.
void FakeApp::deliver_second_instance(std::vector<std::string> args, std::string cwd) {
    hand_over(*this, lifecycle_, app_events_, std::move(args), std::move(cwd));
}

// ---- pages ------------------------------------------------------------------------------

std::optional<Answer> FakeApp::call(const std::string& label, const std::string& cmd,
                                    const std::string& args_json) {
    // An unknown label still posts the call, with an empty CallOrigin, and leaves the Bridge to
    // judge it.
    auto window = fake_window(label);
    return call(label, cmd, args_json, window ? window->sender() : CallOrigin{});
}

std::optional<Answer> FakeApp::call(const std::string& label, const std::string& cmd,
                                    const std::string& args_json, const CallOrigin& origin) {
    // The same text the page script posts; the key is this launch's.
    return post(label, message_text(invoke_key_, cmd, args_json), origin);
}

// The webview label defaults to the window label and is replaced by the window's own when the
// window exists.
std::optional<Answer> FakeApp::post(const std::string& label, const std::string& message,
                                    const CallOrigin& origin) {
    PageCall page_call;
    page_call.message = message;
    page_call.window_label = label;
    page_call.webview_label = label;
    if (auto w = fake_window(label)) page_call.webview_label = w->webview_label();
    page_call.page = origin;
    std::optional<Answer> answer;
    int answers = 0;
    // Only answers given while handle runs are captured. If the callback never runs, the result is
    // empty.
    bridge_->handle(*this, page_call, [&answer, &answers](bool ok, std::string body) {
        ++answers;
        answer = Answer{ok, std::move(body)};
    });
    // A second answer to one call breaks the Bridge's rule of one answer per call and faults;
    // otherwise the last answer would silently win.
    if (answers > 1) fault("the bridge answered a call more than once");
    return answer;
}

// ---- services ---------------------------------------------------------------------------

Result<std::string> FakeApp::app_data_dir() {
    std::lock_guard<std::mutex> lk(mutex_);
    return app_data_dir_;
}

void FakeApp::set_app_data_dir(Result<std::string> dir) {
    std::lock_guard<std::mutex> lk(mutex_);
    app_data_dir_ = std::move(dir);
}

// Stored like any other result, so app_data_dir returns this error until a directory is set again.
void FakeApp::fail_app_data_dir(const std::string& error) {
    set_app_data_dir(tolvane::error(error));
}

// Only the flag is kept, not the image; bytes without the signature leave an earlier icon marked
// as set.
bool FakeApp::set_app_icon_png(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (!is_png(data, size)) return false;
    icon_set_ = true;
    return true;
}

bool FakeApp::app_icon_set() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return icon_set_;
}

// A key that is already registered reports the registered text before the held list is checked, so
// a key that is both registered and held reads as registered.
Status FakeApp::register_hotkey_impl(const HotKey& key) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (std::find(hotkeys_.begin(), hotkeys_.end(), key) != hotkeys_.end()) {
        return error(hotkey_registered_text(key));
    }
    if (std::find(held_.begin(), held_.end(), key) != held_.end()) {
        return error(hotkey_taken_text(key));
    }
    hotkeys_.push_back(key);
    return ok_status();
}

// Removes every equal entry; a key that is not registered leaves the list unchanged.
void FakeApp::unregister_hotkey_impl(const HotKey& key) {
    std::lock_guard<std::mutex> lk(mutex_);
    hotkeys_.erase(std::remove(hotkeys_.begin(), hotkeys_.end(), key), hotkeys_.end());
}

std::vector<HotKey> FakeApp::registered_hotkeys() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return hotkeys_;
}

// Text that does not parse as an accelerator counts as not registered.
bool FakeApp::hotkey_registered(std::string_view text) const {
    auto key = parse_accelerator(text);
    if (!key) return false;
    std::lock_guard<std::mutex> lk(mutex_);
    return std::find(hotkeys_.begin(), hotkeys_.end(), *key) != hotkeys_.end();
}

void FakeApp::hold_hotkey(const HotKey& key) {
    std::lock_guard<std::mutex> lk(mutex_);
    held_.push_back(key);
}

bool FakeApp::press_hotkey(std::string_view text, ShortcutEvent::State state) {
    auto key = parse_accelerator(text);
    // hotkey_registered takes mutex_ itself, so this method holds no lock while calling it.
    if (!key || !hotkey_registered(text)) return false;
    // The shortcut handler runs without mutex_ held, so it may call back into the app, for example
    // to unregister the key.
    if (lifecycle_.handlers.shortcut) {
        lifecycle_.handlers.shortcut(*this, *key, ShortcutEvent{key->id(), state});
    }
    return true;
}

void FakeApp::notify(std::string title, std::string body) {
    std::lock_guard<std::mutex> lk(mutex_);
    notifications_.push_back(Notification{std::move(title), std::move(body)});
}

std::vector<Notification> FakeApp::notifications() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return notifications_;
}

// While a failure text is set, no URL is recorded; an empty text lets opening succeed again.
Status FakeApp::open_url(std::string_view url) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (!opener_failure_.empty()) return error(opener_failure_);
    opened_.emplace_back(url);
    return ok_status();
}

std::vector<std::string> FakeApp::opened_urls() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return opened_;
}

void FakeApp::fail_opener(const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    opener_failure_ = error;
}

// ---- tray and menus ---------------------------------------------------------------------

Result<std::shared_ptr<MenuItem>> FakeApp::make_menu_item(std::string id, std::string text,
                                                          bool enabled) {
    // Any entry stored for the id by fail_menu_item fails the item with that text.
    std::lock_guard<std::mutex> lk(mutex_);
    if (auto f = item_failures_.find(id); f != item_failures_.end()) return error(f->second);
    return std::make_shared<MenuItem>(MenuItem{std::move(id), std::move(text), enabled});
}

Result<std::shared_ptr<Menu>> FakeApp::make_menu_impl(
    std::vector<std::shared_ptr<MenuItem>> items) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (!menu_failure_.empty()) return error(menu_failure_);
    return std::make_shared<Menu>(Menu{std::move(items)});
}

// A successful build replaces any earlier tray spec.
Status FakeApp::build_tray_impl(TraySpec spec) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (!tray_failure_.empty()) return error(tray_failure_);
    tray_ = std::move(spec);
    return ok_status();
}

void FakeApp::fail_menu_item(const std::string& id, const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    item_failures_[id] = error;
}

void FakeApp::fail_make_menu(const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    menu_failure_ = error;
}

void FakeApp::fail_build_tray(const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    tray_failure_ = error;
}

std::optional<TraySpec> FakeApp::tray() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return tray_;
}

// The spec is copied under the lock and the handler runs on the copy without the lock held, so the
// handler may rebuild the tray.
void FakeApp::fire_tray_event(const TrayIconEvent& event) {
    auto spec = tray();
    if (spec && spec->on_icon_event) spec->on_icon_event(*this, event);
}

// With no tray, the id is empty and fire_tray_event then does nothing.
void FakeApp::click_tray(TrayIconEvent::Button button, TrayIconEvent::ButtonState state) {
    auto spec = tray();
    TrayIconEvent event;
    event.kind = TrayIconEvent::Kind::Click;
    event.tray_id = spec ? spec->id : "";
    event.button = button;
    event.state = state;
    fire_tray_event(event);
}

void FakeApp::fire_menu_event(const std::string& id) {
    auto spec = tray();
    if (spec && spec->on_menu_event) spec->on_menu_event(*this, MenuEvent{id});
}

// ---- the loop ---------------------------------------------------------------------------

bool FakeApp::dispatch(std::function<void()> work) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (exit_code_) return false;
    pending_.push_back(std::move(work));
    return true;
}

// Only the first request counts; later calls, and calls after the exit ran, are ignored.
void FakeApp::exit(int code) {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        if (exit_request_ || exit_code_) return;
        exit_request_ = code;
    }
    // The exit task goes behind work already queued, so that work runs first. Work queued while
    // run_exit runs lands behind it and is cleared.
    dispatch([this, code] {
        // The cleanup callback takes mutex_, so run_exit runs without the lock held.
        int result = run_exit(*this, lifecycle_, code, [this] {
            std::lock_guard<std::mutex> lk(mutex_);
            tray_.reset();
        });
        std::lock_guard<std::mutex> lk(mutex_);
        exit_code_ = result;
        pending_.clear();  // the loop has ended: nothing queued after the exit runs
    });
}

// Each task is taken under the lock and run without it, so a task may dispatch more work, which
// runs in this same call. The count includes the exit task.
size_t FakeApp::run_pending() {
    size_t ran = 0;
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lk(mutex_);
            if (pending_.empty()) break;
            work = std::move(pending_.front());
            pending_.erase(pending_.begin());
        }
        work();
        ++ran;
    }
    return ran;
}

std::optional<int> FakeApp::exit_code() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return exit_code_;
}

bool FakeApp::exit_requested() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return exit_request_.has_value();
}

}  // namespace tolvane::shell::fake
