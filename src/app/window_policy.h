// The window policy: hide instead of close, reopen and second launches show the planner
// window.
#pragma once

#include <string>
#include <vector>

#include "shell/shell.h"

namespace tolvane::app {

void hide_on_close(shell::App& app, shell::Window& window, const shell::WindowEvent& event);
void handle_run_event(shell::App& app, const shell::RunEvent& event);
void handle_second_instance(shell::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace tolvane::app
