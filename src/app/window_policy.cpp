#include "app/window_policy.h"

#include "config/window_labels.h"
#include "windows/show_window.h"

namespace tolvane::app {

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
