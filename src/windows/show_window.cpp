#include "windows/show_window.h"

#include "config/window_labels.h"

namespace tolvane {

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

}  // namespace tolvane
