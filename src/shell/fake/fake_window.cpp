/*
 * Records a window's operations and state in memory for tests rather than driving a real window.
 * Each `*_impl` change goes through `run`, which first looks up an error injected with `fail`
 * under the operation's name. Otherwise it applies the change through the app's `run_on_main` and
 * appends the name to `operations_`. The `set_*` methods change state directly without recording
 * anything. Navigation is checked against `guard_` before `page_` records it. Every getter reads
 * under the same `mutex_` the changes take.
 */
#include "shell/fake/fake_shell.h"

namespace tolvane::shell::fake {

// A window created visible also starts focused. `label_` copies the argument before
// `webview_label_` takes it by move, so both start equal; this holds only while `label_` is
// declared first, as members initialise in declaration order.
FakeWindow::FakeWindow(FakeApp* app, std::string label, bool visible, double width, double height,
                       NavigationGuard guard)
    : Window(*app),
      app_(app),
      label_(label),
      webview_label_(std::move(label)),
      guard_(std::move(guard)),
      visible_(visible),
      focused_(visible),
      width_(width),
      height_(height) {}

Status FakeWindow::run(const std::string& op, std::function<void()> apply) {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        // An injected failure wins: the change is not applied and the operation is not appended to
        // `operations_`.
        auto failure = failures_.find(op);
        if (failure != failures_.end()) return error(failure->second);
    }
    // `op` and `apply` are captured by value, so the work outlives this call's arguments; the
    // change and its record happen under one lock, so readers never see one without the other.
    return app_->run_on_main([this, op, apply = std::move(apply)] {
        std::lock_guard<std::mutex> lk(mutex_);
        apply();
        operations_.push_back(op);
    });
}

Status FakeWindow::unminimize_impl() {
    return run("unminimize", [this] { minimized_ = false; });
}
Status FakeWindow::center_impl() {
    return run("center", [this] { ++centered_; });
}
Status FakeWindow::show_impl() {
    return run("show", [this] { visible_ = true; });
}
Status FakeWindow::focus_impl() {
    return run("focus", [this] { focused_ = true; });
}
Status FakeWindow::hide_impl() {
    return run("hide", [this] {
        visible_ = false;
        focused_ = false;
    });
}
Status FakeWindow::set_size_impl(double width, double height) {
    return run("set_size", [this, width, height] {
        width_ = width;
        height_ = height;
    });
}
int FakeWindow::scale_factor() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return scale_;
}
DeviceSize FakeWindow::largest_size() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return largest_;
}
Status FakeWindow::start_dragging_impl() {
    return run("start_dragging", [this] { ++drags_; });
}
Status FakeWindow::make_transparent_impl() {
    return run("make_transparent", [this] { transparent_ = true; });
}

// An empty error clears the injected failure for `op`; any other text makes every later `run` of
// `op` return it, until cleared.
void FakeWindow::fail(const std::string& op, const std::string& error) {
    std::lock_guard<std::mutex> lk(mutex_);
    if (error.empty()) {
        failures_.erase(op);
    } else {
        failures_[op] = error;
    }
}

void FakeWindow::set_minimized(bool minimized) {
    std::lock_guard<std::mutex> lk(mutex_);
    minimized_ = minimized;
}

void FakeWindow::set_largest_size(DeviceSize size) {
    std::lock_guard<std::mutex> lk(mutex_);
    largest_ = size;
}

void FakeWindow::set_scale_factor(int scale) {
    std::lock_guard<std::mutex> lk(mutex_);
    scale_ = scale;
}

void FakeWindow::set_webview_label(std::string label) {
    std::lock_guard<std::mutex> lk(mutex_);
    webview_label_ = std::move(label);
}

bool FakeWindow::start_navigation(std::string_view url) {
    // The guard is consulted before the lock; a refused URL leaves `page_` untouched and returns
    // false.
    if (!navigation_allowed(url)) return false;
    std::lock_guard<std::mutex> lk(mutex_);
    page_.navigation_started(std::string(url));
    return true;
}

void FakeWindow::commit_navigation() {
    std::lock_guard<std::mutex> lk(mutex_);
    // Commits whatever URI `start_navigation` last made active, so calls are expected in
    // start-then-commit order.
    page_.load_committed(page_.active_uri());
}

// Starts and commits in one step, without consulting the guard.
void FakeWindow::load_page(std::string url) {
    std::lock_guard<std::mutex> lk(mutex_);
    page_.navigation_started(url);
    page_.load_committed(std::move(url));
}

bool FakeWindow::navigation_allowed(std::string_view url) const {
    return shell::navigation_allowed(guard_, url);
}

std::string FakeWindow::view_uri() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return page_.active_uri();
}

CallOrigin FakeWindow::sender() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return page_.sender();
}

bool FakeWindow::visible() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return visible_;
}
bool FakeWindow::minimized() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return minimized_;
}
bool FakeWindow::focused() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return focused_;
}
bool FakeWindow::transparent() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return transparent_;
}
int FakeWindow::center_count() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return centered_;
}
int FakeWindow::drag_count() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return drags_;
}
double FakeWindow::width() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return width_;
}
double FakeWindow::height() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return height_;
}
std::vector<std::string> FakeWindow::operations() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return operations_;
}

}  // namespace tolvane::shell::fake
