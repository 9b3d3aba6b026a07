// Showing one of the program's windows, shared by the commands, the sign-in link and the
// application's own handlers.
#pragma once

#include <string_view>

#include "shell/shell.h"

namespace tolvane {

// Look up ("window_missing"), unminimize, center (capture only), show, focus
// ("window_failed" at the first failing step); then capture-opened to the capture window.
Status show_window(shell::App& app, std::string_view label);

}  // namespace tolvane
