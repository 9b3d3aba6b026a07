// The window policy: show a window by label, hide instead of close, reopen and second
// launches show the planner window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace tolvane::app {

inline constexpr const char* kPlannerLabel = "main";
inline constexpr const char* kCaptureLabel = "capture";

// Look up ("window_missing"), unminimize, center (capture only), show, focus
// ("window_failed" at the first failing step); then capture-opened to the capture window.
Status show_window(shell::App& app, std::string_view label);
void hide_on_close(shell::App& app, shell::Window& window, const shell::WindowEvent& event);
void handle_run_event(shell::App& app, const shell::RunEvent& event);
void handle_second_instance(shell::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace tolvane::app
