/*
 * Builds the tray from three fixed menu items, a 22×22 template icon and two handlers. Releasing
 * the left button on the icon, or choosing "capture", shows the capture window. "planner" shows
 * the planner window, "quit" exits with code 0, and other ids do nothing. Errors from showing a
 * window are discarded.
 */
#include <array>
#include <utility>

#include "app/setup.h"
#include "assets/icons.h"
#include "config/window_labels.h"
#include "windows/show_window.h"

namespace tolvane::app {

namespace {

// id is what handle_tray_menu matches on; text is the label shown in the menu.
struct TrayItem {
    const char* id;
    const char* text;
};
constexpr std::array<TrayItem, 3> kTrayItems{{
    {"capture", "Quick capture"},
    {"planner", "Open Tolvane"},
    {"quit", "Quit Tolvane"},
}};

constexpr uint32_t kTrayIconSide = 22;

}  // namespace

Status create_tray(shell::App& app) {
    std::vector<std::shared_ptr<shell::MenuItem>> items;
    for (const auto& item : kTrayItems) {
        auto made = app.make_menu_item(item.id, item.text, true);
        // A failed item stops tray creation before any menu is built.
        if (!made) return std::move(made).take_error();
        items.push_back(std::move(*made));
    }
    auto menu = app.make_menu(std::move(items));
    if (!menu) return std::move(menu).take_error();

    shell::TraySpec spec;
    spec.id = "tolvane";
    spec.rgba = tray_icon_pixels();
    spec.width = kTrayIconSide;
    spec.height = kTrayIconSide;
    spec.icon_is_template = true;
    spec.tooltip = "Tolvane \u00B7 Quick capture";
    spec.menu = std::move(*menu);
    // Left clicks reach handle_tray_click instead of opening the menu.
    spec.menu_on_left_click = false;
    spec.on_menu_event = handle_tray_menu;
    spec.on_icon_event = handle_tray_click;
    return app.build_tray(std::move(spec));
}

void handle_tray_click(shell::App& app, const shell::TrayIconEvent& event) {
    using Event = shell::TrayIconEvent;
    // Only the release of the left button counts, so holding it down does nothing yet.
    if (event.kind == Event::Kind::Click && event.button == Event::Button::Left &&
        event.state == Event::ButtonState::Up) {
        (void)show_window(app, kCaptureLabel);
    }
}

// Ids are compared exactly; an id outside the table falls through every branch.
void handle_tray_menu(shell::App& app, const shell::MenuEvent& event) {
    if (event.id == "quit") {
        app.exit(0);
    } else if (event.id == "capture") {
        (void)show_window(app, kCaptureLabel);
    } else if (event.id == "planner") {
        (void)show_window(app, kPlannerLabel);
    }
}

}  // namespace tolvane::app
