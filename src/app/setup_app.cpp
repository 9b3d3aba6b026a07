#include <memory>
#include <utility>

#include "app/setup.h"
#include "assets/icons.h"
#include "auth/commands.h"
#include "capture/commands.h"
#include "config/window_labels.h"
#include "reminders/store.h"
#include "reminders/thread.h"
#include "store/store.h"

namespace tolvane::app {

namespace {

Status set_app_icon(shell::App& app) {
    if (!app.is_main_thread()) return error("app_icon_requires_main_thread");
    const auto png = app_icon_png();
    if (!app.set_app_icon_png(png.data(), png.size())) return error("app_icon_invalid");
    return ok_status();
}

Status open_stores(shell::App& app, const std::string& dir) {
    auto store = store::open_capture_store(dir);
    if (!store) return std::move(store).take_error();
    app.state().manage(std::make_shared<Guarded<store::Store>>(std::move(*store)));

    auto reminders = reminders::load_reminders(dir);
    if (!reminders) return std::move(reminders).take_error();
    app.state().manage(std::make_shared<Guarded<reminders::Reminders>>(std::move(*reminders)));
    return ok_status();
}

Status style_capture(shell::App& app) {
    auto window = app.window(kCaptureLabel);
    if (!window || window->webview_label() != kCaptureLabel) {
        return error("capture_window_missing");
    }
    // The page reads these two on every opening and focuses its title at the next frame.
    // Asked over the bridge, their replies come back after WebKit has begun the shown
    // window's first frame, so the focus showed one frame late; sent with the event, they
    // are in the page before that frame.
    app.answer_with_event(kCaptureLabel, "capture-opened", {"capture_context", "capture_shortcut"});
    return style_capture_window(*window);
}

}  // namespace

Status setup_app(shell::App& app) {
    if (auto s = set_app_icon(app); !s) return s;

    auto dir = app.app_data_dir();
    if (!dir) return std::move(dir).take_error();
    if (auto s = open_stores(app, *dir); !s) return s;

    reminders::start_reminder_thread(app);
    app.listen("deep-link://new-url", auth::call_auth_link_handler(app));

    if (auto s = style_capture(app); !s) return s;
    if (auto s = create_planner_window(app); !s) return s;
    if (auto s = create_tray(app); !s) return s;
    return capture::register_capture_shortcut(app);
}

}  // namespace tolvane::app
