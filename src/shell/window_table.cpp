/*
 * Keeps the windows in a mutex-guarded vector that is searched linearly by label. may_create
 * checks the thread and a free label before a window is built. add repeats the label check under
 * its own lock, because find releases the lock before the window exists. Lookups return shared
 * pointers, so a window found stays alive while the caller holds it.
 */
#include "shell/window_table.h"

namespace tolvane::shell {
namespace {

std::string taken_text(std::string_view label) {
    return "a window labelled " + std::string(label) + " already exists";
}

}  // namespace

std::string no_window_text(std::string_view label) {
    return "no window labelled " + std::string(label);
}

std::shared_ptr<Window> WindowTable::find(std::string_view label) const {
    std::lock_guard<std::mutex> lk(mutex_);
    for (const auto& window : windows_) {
        if (window->label() == label) return window;
    }
    return nullptr;
}

Result<std::shared_ptr<Window>> WindowTable::get(std::string_view label) const {
    auto window = find(label);
    if (!window) return error(no_window_text(label));
    return window;
}

Status WindowTable::may_create(bool on_main_thread, std::string_view label) const {
    if (!on_main_thread) return error("windows must be created on the main thread");
    // The lock is released once find returns, so the label can still be taken before add is
    // called.
    if (find(label)) return error(taken_text(label));
    return ok_status();
}

Status WindowTable::add(std::shared_ptr<Window> window) {
    std::lock_guard<std::mutex> lk(mutex_);
    for (const auto& other : windows_) {
        if (other->label() == window->label()) return error(taken_text(window->label()));
    }
    windows_.push_back(std::move(window));
    return ok_status();
}

std::vector<std::shared_ptr<Window>> WindowTable::all() const {
    std::lock_guard<std::mutex> lk(mutex_);
    // Returns a copy, so callers can iterate without holding the lock while windows are added.
    return windows_;
}

}  // namespace tolvane::shell
