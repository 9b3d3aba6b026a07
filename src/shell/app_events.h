// The program's listeners of application events ("deep-link://new-url"), kept alike by
// both shells.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tolvane::shell {

class AppEventListeners {
  public:
    using Handler = std::function<void(const AppEvent&)>;

    void add(std::string_view event, Handler handler);  // any thread
    // Calls every listener of the event, in the order they listened, on the calling thread.
    // A listener may add listeners; they hear the next delivery.
    void deliver(std::string_view event, const AppEvent& delivery) const;

  private:
    mutable std::mutex mutex_;
    std::multimap<std::string, Handler, std::less<>> handlers_;
};

}  // namespace tolvane::shell
