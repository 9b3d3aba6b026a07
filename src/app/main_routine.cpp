/*
 * Builds and runs the application. run_main makes the invoke key and fills an AppSpec with five
 * services, the handler table and a configuration built on a dedicated thread, then hands the spec
 * to the backend and runs its loop. Every failure on the way goes through shell::fault. The
 * configuration thread writes into an optional owned by the caller, which reads it only after the
 * join.
 */
#include "app/main_routine.h"

#include <pthread.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/setup.h"
#include "app/window_policy.h"
#include "capture/commands.h"
#include "config/app_context.h"
#include "router/router.h"
#include "shell/state_registry.h"
#include "support/z85.h"

namespace tolvane::app {

namespace {

// 8 MiB is 8,388,608 bytes, the size named in the fault message.
constexpr size_t kConfigThreadStack = 8 * 1024 * 1024;

// out must point at a std::optional<AppContext> that outlives the thread. It is assigned once,
// after building finishes.
void* build_context_thread(void* out) {
    shell::name_current_thread("config");
    *static_cast<std::optional<AppContext>*>(out) = build_app_context();
    return nullptr;
}

// The configuration is built on a short-lived thread with a large stack, then handed over
// whole once the thread has ended.
std::shared_ptr<const AppContext> build_context_on_thread() {
    std::optional<AppContext> context;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int rc = pthread_attr_setstacksize(&attr, kConfigThreadStack);
    pthread_t thread{};
    // The thread is created only if the stack size was accepted, so rc carries whichever step
    // failed into the message.
    if (rc == 0) rc = pthread_create(&thread, &attr, build_context_thread, &context);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        shell::fault(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
    }
    rc = pthread_join(thread, nullptr);
    // !context also covers a thread that ended without assigning the configuration.
    if (rc != 0 || !context) {
        shell::fault(std::string("failed to join the configuration thread: ") + std::strerror(rc));
    }
    // Moves the built configuration into shared, immutable ownership, leaving the local optional
    // moved-from.
    return std::make_shared<const AppContext>(std::move(*context));
}

// A plain function table handed to the shell. The global shortcut goes to the capture module's
// handler.
shell::Handlers program_handlers() {
    shell::Handlers handlers;
    handlers.router = route_command;
    handlers.setup = setup_app;
    handlers.window_event = hide_on_close;
    handlers.run_event = handle_run_event;
    handlers.second_instance = handle_second_instance;
    handlers.shortcut = capture::handle_capture_shortcut;
    return handlers;
}

}  // namespace

int run_main(shell::Backend& backend) {
    auto key = make_invoke_key();
    if (!key) shell::fault(key.error());

    shell::AppSpec spec;
    spec.invoke_key = std::move(*key);
    spec.services = {shell::Service::Notification, shell::Service::Opener, shell::Service::DeepLink,
                     shell::Service::SingleInstance, shell::Service::GlobalShortcut};
    spec.handlers = program_handlers();
    // Built before backend.build, so the configuration exists in full before the shell starts.
    spec.context = build_context_on_thread();

    if (auto built = backend.build(std::move(spec)); !built) {
        shell::fault("Could not start Tolvane desktop: " + built.error());
    }
    return backend.run();
}

}  // namespace tolvane::app
