#include "app/windows.h"

namespace tolvane::app {

Status show_window(shell::App& app, std::string_view label) {
    auto window = app.window(label);
    if (!window) return error("window_missing");

    const bool capture = label == kCaptureLabel;
    // Later steps only run when the earlier ones succeeded; the shell's own text is dropped.
    bool done = window->unminimize().ok();
    if (done && capture) done = window->center().ok();
    if (done) done = window->show().ok();
    if (done) done = window->focus().ok();
    if (!done) return error("window_failed");

    if (capture) (void)app.emit_to(kCaptureLabel, "capture-opened", JsonValue(nullptr));
    return ok_status();
}

void hide_on_close(shell::App&, shell::Window& window, const shell::WindowEvent& event) {
    // The shell has already refused the close when it hands us the request; both windows
    // live as long as the process, so all that is left is hiding it.
    if (event.kind == shell::WindowEvent::Kind::CloseRequested) (void)window.hide();
}

void handle_run_event(shell::App& app, const shell::RunEvent& event) {
    // Exit requests are never vetoed: everything but a reopen passes untouched.
    if (event.kind == shell::RunEvent::Kind::Reopen) (void)show_window(app, kPlannerLabel);
}

void handle_second_instance(shell::App& app, std::vector<std::string>, std::string) {
    (void)show_window(app, kPlannerLabel);
}

}  // namespace tolvane::app
