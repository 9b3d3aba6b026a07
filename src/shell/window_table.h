// The windows of a running application by label, kept alike by both shells: one window per
// label, created on the main thread, found from any thread, with the shell's wording for
// a refused creation and a missing window.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace tolvane::shell {

// "no window labelled <label>"
std::string no_window_text(std::string_view label);

class WindowTable {
  public:
    // The window with that label, or nullptr (any thread).
    std::shared_ptr<Window> find(std::string_view label) const;
    // The window with that label, or the error no_window_text() (any thread).
    Result<std::shared_ptr<Window>> get(std::string_view label) const;
    // Whether a window under that label may be built now: only on the main thread, and only
    // while the label is free ("a window labelled <label> already exists").
    Status may_create(bool on_main_thread, std::string_view label) const;
    // Adds a built window under its label; refused when the label is taken.
    Status add(std::shared_ptr<Window> window);
    // Every window in order of creation.
    std::vector<std::shared_ptr<Window>> all() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Window>> windows_;  // few: a list is enough
};

}  // namespace tolvane::shell
