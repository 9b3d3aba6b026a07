#include "shell/lifecycle.h"

#include "config/app_context.h"

namespace tolvane::shell {

void run_ready(App& app, const Lifecycle& lifecycle) {
    for (const WindowDescription& description : app.context().config.windows) {
        if (!description.create) continue;
        Status created = app.create_window(description, NavigationGuard{});
        if (!created) fault("Failed to setup app: " + created.error());
    }
    // The embedded page provider has no set-up of its own.
    if (lifecycle.handlers.setup) {
        Status setup = lifecycle.handlers.setup(app);
        if (!setup) {
            fault("Failed to setup app: error encountered during setup hook: " + setup.error());
        }
    }
    RunEvent ready;
    ready.kind = RunEvent::Kind::Ready;
    deliver_run_event(app, lifecycle, ready);
}

void deliver_run_event(App& app, const Lifecycle& lifecycle, const RunEvent& event) {
    for (const ServiceEventHook& hook : lifecycle.service_hooks) {
        if (hook) hook(app, event);
    }
    if (lifecycle.handlers.run_event) lifecycle.handlers.run_event(app, event);
}

void deliver_window_event(App& app, const Lifecycle& lifecycle, Window& window,
                          const WindowEvent& event) {
    if (lifecycle.handlers.window_event) lifecycle.handlers.window_event(app, window, event);
}

int run_exit(App& app, const Lifecycle& lifecycle, int code,
             const std::function<void()>& remove_tray) {
    RunEvent requested;
    requested.kind = RunEvent::Kind::ExitRequested;
    requested.exit_code = code;
    deliver_run_event(app, lifecycle, requested);
    RunEvent exit;
    exit.kind = RunEvent::Kind::Exit;
    exit.exit_code = code;
    deliver_run_event(app, lifecycle, exit);
    if (remove_tray) remove_tray();
    return code;
}

}  // namespace tolvane::shell
