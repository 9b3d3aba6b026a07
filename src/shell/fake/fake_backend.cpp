/*
 * FakeBackend turns an AppSpec into a FakeApp and drives the same lifecycle the real shell uses.
 * The test configures it with on_build, fail_build and the set_* methods before build(). build()
 * wires one logging hook per requested service into the lifecycle, so service_log shows the order
 * of run events. run() needs a successful build: the first call after each build runs the ready
 * sequence, and every call drains queued work.
 */
#include <cstdlib>

#include "shell/fake/fake_shell.h"

namespace tolvane::shell::fake {
namespace {

// Gives the service's name in service_log entries; a value outside the listed enumerators logs as
// "?".
const char* service_name(Service service) {
    switch (service) {
        case Service::Notification:
            return "notification";
        case Service::Opener:
            return "opener";
        case Service::DeepLink:
            return "deep-link";
        case Service::SingleInstance:
            return "single-instance";
        case Service::GlobalShortcut:
            return "global-shortcut";
    }
    return "?";
}

const char* run_event_name(RunEvent::Kind kind) {
    switch (kind) {
        case RunEvent::Kind::Ready:
            return "Ready";
        case RunEvent::Kind::Reopen:
            return "Reopen";
        case RunEvent::Kind::ExitRequested:
            return "ExitRequested";
        case RunEvent::Kind::Exit:
            return "Exit";
        case RunEvent::Kind::Other:
            return "Other";
    }
    return "?";
}

}  // namespace

void FakeBackend::on_build(std::function<void(FakeApp&)> prepare) {
    prepare_ = std::move(prepare);
}

void FakeBackend::fail_build(const std::string& error) {
    build_error_ = error;
}

void FakeBackend::set_other_instance_running(bool running) {
    other_instance_ = running;
}

void FakeBackend::set_launch_args(std::vector<std::string> args) {
    launch_args_ = std::move(args);
}

Status FakeBackend::build(AppSpec spec) {
    // An injected failure wins over the other-instance exit and leaves any earlier app in place.
    if (!build_error_.empty()) return error(build_error_);
    // The single-instance hand-over: another instance took the arguments.
    if (other_instance_) std::exit(0);
    spec_ = spec;
    auto context = spec.context ? spec.context : std::make_shared<AppContext>();
    app_ = std::make_unique<FakeApp>(std::move(context), spec.invoke_key, spec.handlers.router);
    Lifecycle lifecycle = lifecycle_for(spec);
    for (Service service : spec.services) {
        // Each hook shares ownership of the log, so copies of the lifecycle keep it alive, and
        // each holds its own copy of the service name.
        lifecycle.service_hooks.push_back(
            [log = service_log_, name = std::string(service_name(service))](App&,
                                                                            const RunEvent& event) {
                log->push_back(name + ":" + run_event_name(event.kind));
            });
    }
    app_->set_lifecycle(std::move(lifecycle));
    // The prepare callback sees the app with its lifecycle already set and runs before ready.
    if (prepare_) prepare_(*app_);
    // Reset so that the first run after a rebuild runs the ready sequence again for the new app.
    ready_ = false;
    return ok_status();
}

int FakeBackend::run() {
    if (!app_) fault("FakeBackend::run without a successful build");
    if (!ready_) {
        ready_ = true;
        run_ready(*app_, app_->lifecycle(), app_->app_events(), launch_args_);
    }
    app_->run_pending();
    auto code = app_->exit_code();
    // kStillRunning (-1) means the exit has not run yet, and the app stays alive for further
    // calls.
    return code ? *code : kStillRunning;
}

std::vector<std::string> FakeBackend::service_log() const {
    return *service_log_;
}

}  // namespace tolvane::shell::fake
