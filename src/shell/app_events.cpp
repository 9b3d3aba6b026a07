/*
 * Keeps handlers per event name in a mutex-guarded multimap and, on delivery, calls a snapshot of
 * them.
 */
#include "shell/app_events.h"

#include <vector>

namespace tolvane::shell {

void AppEventListeners::add(std::string_view event, Handler handler) {
    std::lock_guard<std::mutex> lk(mutex_);
    handlers_.emplace(std::string(event), std::move(handler));
}

void AppEventListeners::deliver(std::string_view event, const AppEvent& delivery) const {
    std::vector<Handler> handlers;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        auto [first, last] = handlers_.equal_range(event);
        for (auto it = first; it != last; ++it) handlers.push_back(it->second);
    }
    // Handlers are called after the lock is released, so a handler that calls add() does not
    // deadlock.
    for (auto& handler : handlers) handler(delivery);
}

}  // namespace tolvane::shell
