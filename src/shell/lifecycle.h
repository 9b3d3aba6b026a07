// The order of the application's life that both backends share: what happens when the
// event loop reports ready, and how run events and the exit reach the services and the
// program's handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/app_events.h"
#include "shell/shell.h"

namespace tolvane::shell {

// A service's own look at run events (the single-instance service removes its socket file
// on Exit). Hooks run in the services' registration order.
using ServiceEventHook = std::function<void(App&, const RunEvent&)>;

struct Lifecycle {
    Handlers handlers;
    std::vector<ServiceEventHook> service_hooks;
    // The schemes whose links in launch arguments reach "deep-link://new-url": the
    // configured ones when the link-opening service is registered, else none.
    std::vector<std::string> link_schemes;
};

// What an application spec asks for: its handlers and its link schemes.
Lifecycle lifecycle_for(const AppSpec& spec);

// Ready: creates every configured window whose description has `create` set, through
// App::create_window with no navigation guard (failure: fault "Failed to setup app: " and
// the shell's error), runs the setup handler (failure: fault "Failed to setup app: error
// encountered during setup hook: " and the error), then delivers Ready to the services and
// the run-event handler. Last, the links among the process's own launch arguments (the
// program first) reach the listeners, marked as at launch. Main thread.
void run_ready(App& app, const Lifecycle& lifecycle, const AppEventListeners& listeners,
               const std::vector<std::string>& launch_args);

// A later launch handed over its arguments and working folder: the second-instance handler
// runs on the calling thread (the listener's worker), then the links among the arguments
// reach the listeners on the main thread.
void hand_over(App& app, const Lifecycle& lifecycle, const AppEventListeners& listeners,
               std::vector<std::string> args, std::string cwd);

// Any run event after ready: the services first, then the run-event handler. Main thread.
void deliver_run_event(App& app, const Lifecycle& lifecycle, const RunEvent& event);

// A window event goes to the window-event handler. Main thread.
void deliver_window_event(App& app, const Lifecycle& lifecycle, Window& window,
                          const WindowEvent& event);

// The end of the loop: ExitRequested (never vetoed), then Exit, each to the services and then
// the run-event handler; then `remove_tray`. Returns the exit code to end the process with.
int run_exit(App& app, const Lifecycle& lifecycle, int code,
             const std::function<void()>& remove_tray);

}  // namespace tolvane::shell
