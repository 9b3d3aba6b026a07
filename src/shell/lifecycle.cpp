/*
 * Turns an application spec into a lifecycle record and drives it. run_ready creates the
 * configured windows, runs setup, sends Ready and then the launch links. hand_over gives a later
 * launch's arguments to the second-instance handler and sends its links on through the main
 * thread. run_exit sends ExitRequested and then Exit. Every run event goes to the service hooks in
 * their order before the program's run-event handler, and window events go only to the program's
 * handler.
 */
#include "shell/lifecycle.h"

#include <algorithm>
#include <optional>

#include "config/app_context.h"
#include "shell/opened_links.h"

namespace tolvane::shell {
namespace {

// Sends nothing when the payload is empty, so listeners only ever get a new-url delivery that
// holds at least one link.
void deliver_links(const AppEventListeners& listeners, std::optional<std::string> payload,
                   bool at_launch) {
    if (payload) listeners.deliver("deep-link://new-url", AppEvent{std::move(*payload), at_launch});
}

}  // namespace

// service_hooks stays empty here. Link schemes are read only when a context exists and DeepLink is
// among the services, so without that service no launch argument ever becomes a link.
Lifecycle lifecycle_for(const AppSpec& spec) {
    Lifecycle lifecycle;
    lifecycle.handlers = spec.handlers;
    const auto& services = spec.services;
    if (spec.context &&
        std::find(services.begin(), services.end(), Service::DeepLink) != services.end()) {
        lifecycle.link_schemes = configured_link_schemes(*spec.context);
    }
    return lifecycle;
}

void run_ready(App& app, const Lifecycle& lifecycle, const AppEventListeners& listeners,
               const std::vector<std::string>& launch_args) {
    // Windows are created before the setup handler runs, so setup can already find them by label.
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
    deliver_links(listeners, opened_links_payload(lifecycle.link_schemes, launch_args), true);
}

void hand_over(App& app, const Lifecycle& lifecycle, const AppEventListeners& listeners,
               std::vector<std::string> args, std::string cwd) {
    // The payload is taken before args is moved into the handler, which would otherwise leave
    // nothing to scan.
    auto payload = opened_links_payload(lifecycle.link_schemes, args);
    if (lifecycle.handlers.second_instance) {
        lifecycle.handlers.second_instance(app, std::move(args), std::move(cwd));
    }
    if (!payload) return;
    (void)app.dispatch([&listeners, payload = std::move(payload)]() mutable {
        deliver_links(listeners, std::move(payload), false);
    });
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
