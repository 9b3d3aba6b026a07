// The seam between the launcher (in the executable) and the GTK shell module it loads.
#pragma once

#include <string>
#include <vector>

#include "shell/shell.h"

namespace tolvane::shell::gtk {

inline constexpr const char* kShellModule = "libtolvane_gtk_shell.so";
inline constexpr const char* kShellFactory = "tolvane_gtk_shell_create";

// Makes the backend that initialises GTK and runs the application. `listen_fd` is the
// claimed single-instance socket (-1: none), served once the services start.
using ShellFactory = Backend* (*)(const std::vector<std::string>& args, int listen_fd,
                                  const std::string& socket_path);

}  // namespace tolvane::shell::gtk
