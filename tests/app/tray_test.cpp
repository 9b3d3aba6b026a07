/*
 * Tests for create_tray and for the tray's click and menu handlers on a FakeApp. create_tray
 * builds the menu items, the menu and then the tray, and any of those shell errors comes back
 * unchanged with no tray left behind. Once built, a left-button release on the icon and the
 * "capture" item show the "capture" window, and the "planner" item shows "main". "quit" requests
 * an exit with code zero, and failures to show a window are dropped.
 */
#include <gtest/gtest.h>

#include "app/setup.h"
#include "assets/icons.h"
#include "shell/fake/fake_shell.h"

namespace tolvane::app {
namespace {

using shell::TrayIconEvent;
using shell::fake::FakeApp;
using Button = TrayIconEvent::Button;
using State = TrayIconEvent::ButtonState;
using Kind = TrayIconEvent::Kind;

TEST(CreateTray, BuildsTheThreeItemsMenuAndTemplateIcon) {
    FakeApp app;
    ASSERT_TRUE(create_tray(app).ok());
    auto tray = app.tray();
    ASSERT_TRUE(tray.has_value());
    EXPECT_EQ(tray->id, "tolvane");
    // A 22 by 22 icon whose RGBA bytes are exactly tray_icon_pixels, flagged as a template.
    EXPECT_EQ(tray->width, 22u);
    EXPECT_EQ(tray->height, 22u);
    EXPECT_EQ(tray->rgba, tray_icon_pixels());
    EXPECT_TRUE(tray->icon_is_template);
    EXPECT_EQ(tray->tooltip, "Tolvane \xC2\xB7 Quick capture");
    // Left click does not open the menu, which leaves the left click free to show the capture
    // window.
    EXPECT_FALSE(tray->menu_on_left_click);
    EXPECT_TRUE(tray->on_icon_event);
    EXPECT_TRUE(tray->on_menu_event);

    ASSERT_NE(tray->menu, nullptr);
    const auto& items = tray->menu->items;
    // Items are checked in order by id and text, and each must be enabled.
    ASSERT_EQ(items.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"capture", "Quick capture"}, {"planner", "Open Tolvane"}, {"quit", "Quit Tolvane"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->id, expected[i].first);
        EXPECT_EQ(items[i]->text, expected[i].second);
        EXPECT_TRUE(items[i]->enabled);
    }
}

TEST(CreateTray, ShellErrorsComeBackUnchanged) {
    struct Case {
        const char* name;
        // A function pointer is enough because none of the lambdas below capture anything.
        void (*inject)(FakeApp&);
        const char* error;
    };
    // Failing the first item, the last item, the menu or the tray each stops creation with that
    // text.
    const Case cases[] = {
        {"capture item", [](FakeApp& a) { a.fail_menu_item("capture", "item 1 broke"); },
         "item 1 broke"},
        {"quit item", [](FakeApp& a) { a.fail_menu_item("quit", "item 3 broke"); }, "item 3 broke"},
        {"menu", [](FakeApp& a) { a.fail_make_menu("menu broke"); }, "menu broke"},
        {"tray", [](FakeApp& a) { a.fail_build_tray("no tray host"); }, "no tray host"},
    };
    for (const Case& c : cases) {
        FakeApp app;
        c.inject(app);
        Status s = create_tray(app);
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_EQ(s.error(), c.error) << c.name;
        // No partial tray is left after any failure.
        EXPECT_FALSE(app.tray().has_value()) << c.name;
    }
}

// Both windows start hidden and the tray is built in the constructor. capture_opened counts every
// sent event; only capture-opened events are expected here.
struct TrayApp {
    FakeApp app;
    std::shared_ptr<shell::fake::FakeWindow> planner = app.add_window("main", false);
    std::shared_ptr<shell::fake::FakeWindow> capture = app.add_window("capture", false);
    TrayApp() { EXPECT_TRUE(create_tray(app).ok()); }
    size_t capture_opened() const { return app.sent_events().size(); }
};

TEST(TrayClick, OnlyTheLeftButtonsReleaseShowsTheCaptureWindow) {
    struct Case {
        const char* name;
        Kind kind;
        Button button;
        State state;
        bool shows;
    };
    // Only a Click with the Left button in the Up state shows the window. Each case gets a fresh
    // app, so counts start at zero, and the planner is never touched.
    const Case cases[] = {
        {"left release", Kind::Click, Button::Left, State::Up, true},
        {"left press", Kind::Click, Button::Left, State::Down, false},
        {"right release", Kind::Click, Button::Right, State::Up, false},
        {"right press", Kind::Click, Button::Right, State::Down, false},
        {"middle release", Kind::Click, Button::Middle, State::Up, false},
        {"double click", Kind::DoubleClick, Button::Left, State::Up, false},
        {"enter", Kind::Enter, Button::Left, State::Up, false},
        {"move", Kind::Move, Button::Left, State::Up, false},
        {"leave", Kind::Leave, Button::Left, State::Up, false},
    };
    for (const Case& c : cases) {
        TrayApp t;
        TrayIconEvent event;
        event.kind = c.kind;
        event.tray_id = "tolvane";
        event.button = c.button;
        event.state = c.state;
        t.app.fire_tray_event(event);
        EXPECT_EQ(t.capture->visible(), c.shows) << c.name;
        EXPECT_EQ(t.capture->center_count(), c.shows ? 1 : 0) << c.name;
        EXPECT_EQ(t.capture_opened(), c.shows ? 1u : 0u) << c.name;
        EXPECT_TRUE(t.planner->operations().empty()) << c.name;
    }
}

TEST(TrayClick, ADoubleClicksTwoReleasesShowTheCaptureWindowTwice) {
    TrayApp t;
    // Each Up release shows the window once, and the separate DoubleClick event adds nothing, so
    // the window is centered twice and told twice.
    t.app.click_tray(Button::Left, State::Down);
    t.app.click_tray(Button::Left, State::Up);
    t.app.click_tray(Button::Left, State::Down);
    t.app.click_tray(Button::Left, State::Up);
    TrayIconEvent dbl;
    dbl.kind = Kind::DoubleClick;
    t.app.fire_tray_event(dbl);
    EXPECT_EQ(t.capture->center_count(), 2);
    EXPECT_EQ(t.capture_opened(), 2u);
}

TEST(TrayClick, ShowWindowErrorsAreDropped) {
    FakeApp app;  // no windows at all
    ASSERT_TRUE(create_tray(app).ok());
    // With no windows every show fails. The failure is not returned, and no event is sent.
    app.click_tray();
    app.fire_menu_event("capture");
    app.fire_menu_event("planner");
    EXPECT_TRUE(app.sent_events().empty());
}

TEST(TrayMenu, ItemsAreMatchedByteForByte) {
    struct Case {
        const char* id;
        bool capture;
        bool planner;
    };
    // Ids must match byte for byte, so case changes, trailing spaces, the empty id and the tray's
    // own id are all ignored, and neither "QUIT" nor "quit " exits.
    const Case cases[] = {
        {"capture", true, false},   {"planner", false, true},  {"Capture", false, false},
        {"planner ", false, false}, {"QUIT", false, false},    {"quit ", false, false},
        {"", false, false},         {"tolvane", false, false},
    };
    for (const Case& c : cases) {
        TrayApp t;
        // The planner starts minimized, so a shown planner must also be unminimized. The checks
        // also show it is never centered.
        t.planner->set_minimized(true);
        t.app.fire_menu_event(c.id);
        EXPECT_EQ(t.capture->visible(), c.capture) << c.id;
        EXPECT_EQ(t.capture->center_count(), c.capture ? 1 : 0) << c.id;
        EXPECT_EQ(t.planner->visible(), c.planner) << c.id;
        EXPECT_EQ(t.planner->minimized(), !c.planner) << c.id;
        EXPECT_EQ(t.planner->center_count(), 0) << c.id;
        EXPECT_FALSE(t.app.exit_requested()) << c.id;
    }
}

TEST(TrayMenu, QuitExitsWithZeroWhateverTheWindowsShow) {
    TrayApp t;
    ASSERT_TRUE(t.planner->show().ok());
    // Exit is requested even while the planner is visible. The exit code is only set once
    // run_pending runs the queued exit.
    t.app.fire_menu_event("quit");
    EXPECT_TRUE(t.app.exit_requested());
    t.app.run_pending();
    ASSERT_TRUE(t.app.exit_code().has_value());
    EXPECT_EQ(*t.app.exit_code(), 0);
}

}  // namespace
}  // namespace tolvane::app
