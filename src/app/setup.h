// The start-up routine, run once by the window shell at ready, on the main thread.
#pragma once

#include "shell/shell.h"

namespace tolvane::app {

Status setup_app(shell::App& app);

// Makes the capture window show nothing but its page; the window's own errors unchanged.
Status style_capture_window(shell::Window& window);

// The first configured window, guarded to the planner's origin (config/planner_origin.h).
Status create_planner_window(shell::App& app);

Status create_tray(shell::App& app);
void handle_tray_click(shell::App& app, const shell::TrayIconEvent& event);
void handle_tray_menu(shell::App& app, const shell::MenuEvent& event);

}  // namespace tolvane::app
