// The rules both shells share, run here through the fake as the GTK shell runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/window_description.h"
#include "shell/fake/fake_shell.h"
#include "shell/navigation.h"

namespace tolvane::shell {
namespace {

using fake::FakeApp;

TEST(NavigationRule, ParseThenGuard) {
    std::vector<std::string> asked;
    // The guard records every URL it is asked about and allows only the tolvane.app host.
    const NavigationGuard same_host = [&](const Url& url) {
        asked.push_back(url.scheme + "://" + url.host.value_or(""));
        return url.host == "tolvane.app";
    };
    struct Case {
        const char* text;
        bool allowed;
        bool guard_asked;
    };
    // about:blank parses but has no host, so value_or gives an empty host and the guard refuses
    // it.
    const Case cases[] = {
        {"https://tolvane.app/app", true, true},
        {"https://elsewhere.example/", false, true},
        {"about:blank", false, true},
        // Texts that do not parse are let through without asking the guard.
        {"not a url", true, false},
        {"https://[::1/", true, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        asked.clear();
        // asked is cleared for each case, so the count shows whether this one text reached the
        // guard. An empty guard lets every text through.
        EXPECT_EQ(navigation_allowed(same_host, c.text), c.allowed) << c.text;
        EXPECT_EQ(asked.size(), c.guard_asked ? 1u : 0u) << c.text;
        EXPECT_TRUE(navigation_allowed(NavigationGuard{}, c.text)) << c.text;
    }
}

WindowDescription description(const std::string& label, const std::string& url) {
    WindowDescription d;
    d.label = label;
    d.url = WindowPage{true, url};
    return d;
}

TEST(WindowRules, OneWindowPerLabelBuiltOnTheMainThread) {
    FakeApp app;
    ASSERT_TRUE(app.create_window(description("main", "https://tolvane.app/app"), {}).ok());
    // A second window under a label already in use is refused, whatever its page.
    Status again = app.create_window(description("main", "https://tolvane.app/x"), {});
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "a window labelled main already exists");

    // set_main_thread(false) makes FakeApp treat calls as coming from off the main thread; nullopt
    // lifts that override.
    app.set_main_thread(false);
    Status off_main = app.create_window(description("other", "https://tolvane.app/app"), {});
    ASSERT_FALSE(off_main.ok());
    EXPECT_EQ(off_main.error(), "windows must be created on the main thread");
    app.set_main_thread(std::nullopt);

    Status missing = app.emit_to("other", "capture-opened", JsonValue(nullptr));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "no window labelled other");
    EXPECT_EQ(app.window_labels(), std::vector<std::string>{"main"});
    // Only the first description was recorded, so refused creations leave no trace.
    EXPECT_EQ(app.created_descriptions().size(), 1u);
}

TEST(WindowRules, TheFirstLoadPassesTheGuard) {
    FakeApp app;
    const NavigationGuard refuse_all = [](const Url&) { return false; };
    // The guard also judges the first load: refuse_all still yields a window, but no page is
    // loaded and later navigations are refused too.
    ASSERT_TRUE(app.create_window(description("main", "https://tolvane.app/app"), refuse_all).ok());
    // An empty guard lets the page load, for comparison.
    ASSERT_TRUE(app.create_window(description("open", "https://tolvane.app/app"), {}).ok());
    // The refused window exists, with no page in it.
    EXPECT_EQ(app.fake_window("main")->view_uri(), "");
    EXPECT_EQ(app.fake_window("main")->sender().url, "");
    EXPECT_EQ(app.fake_window("open")->sender().url, "https://tolvane.app/app");
    EXPECT_FALSE(app.fake_window("main")->start_navigation("https://tolvane.app/next"));
}

TraySpec tray_of(uint32_t width, uint32_t height, size_t bytes) {
    TraySpec spec;
    spec.id = "main";
    spec.width = width;
    spec.height = height;
    // Every byte is 0xff, so only the byte count matters to the size check.
    spec.rgba.assign(bytes, 0xff);
    return spec;
}

TEST(TrayRules, OneTrayBuiltOnTheMainThreadFromAWholePicture) {
    struct Case {
        const char* name;
        TraySpec spec;
        const char* refusal;
    };
    // A whole picture is width x height x 4 bytes, so 2x2 needs 16 and 15 is refused. Zero width
    // or height is refused even though 0 bytes matches that product.
    const Case refused[] = {
        {"no width", tray_of(0, 2, 0), "the tray icon's picture is not width x height RGBA"},
        {"no height", tray_of(2, 0, 0), "the tray icon's picture is not width x height RGBA"},
        {"bytes short", tray_of(2, 2, 15), "the tray icon's picture is not width x height RGBA"},
    };
    FakeApp app;
    for (const Case& c : refused) {
        Status built = app.build_tray(c.spec);
        ASSERT_FALSE(built.ok()) << c.name;
        EXPECT_EQ(built.error(), c.refusal) << c.name;
    }
    app.set_main_thread(false);
    Status off_main = app.build_tray(tray_of(2, 2, 16));
    ASSERT_FALSE(off_main.ok());
    EXPECT_EQ(off_main.error(), "the tray icon must be built on the main thread");
    app.set_main_thread(std::nullopt);
    // The refusals built nothing, so the first good build below succeeds and only the second is
    // refused.
    EXPECT_FALSE(app.tray());

    ASSERT_TRUE(app.build_tray(tray_of(2, 2, 16)).ok());
    Status second = app.build_tray(tray_of(2, 2, 16));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "the tray icon exists already");
}

TEST(TrayRules, AFailedBuildLeavesRoomForTheNextTry) {
    FakeApp app;
    app.fail_build_tray("no tray host");
    EXPECT_FALSE(app.build_tray(tray_of(1, 1, 4)).ok());
    // An empty message clears the injected failure. The failed attempt left no tray behind, so the
    // retry succeeds.
    app.fail_build_tray("");
    EXPECT_TRUE(app.build_tray(tray_of(1, 1, 4)).ok());
}

TEST(MenuRules, AMissingItemIsRefused) {
    FakeApp app;
    auto item = app.make_menu_item("quit", "Quit", true);
    ASSERT_TRUE(item.ok());
    // One null item makes the whole menu fail; the same item alone builds.
    auto menu = app.make_menu({*item, nullptr});
    ASSERT_FALSE(menu.ok());
    EXPECT_EQ(menu.error(), "menu item missing");
    EXPECT_TRUE(app.make_menu({*item}).ok());
}

TEST(HotKeyRules, RegisteredOnTheMainThreadOnceUnderAnySpelling) {
    FakeApp app;
    const HotKey key = *parse_accelerator("Control+Shift+K");
    app.set_main_thread(false);
    Status off_main = app.register_hotkey(key);
    ASSERT_FALSE(off_main.ok());
    EXPECT_EQ(off_main.error(), "hot keys are registered on the main thread");
    app.set_main_thread(std::nullopt);
    EXPECT_TRUE(app.registered_hotkeys().empty());

    ASSERT_TRUE(app.register_hotkey(key).ok());
    Status again = app.register_hotkey(*parse_accelerator("Shift+Ctrl+K"));
    ASSERT_FALSE(again.ok());
    // The second spelling counts as the same hot key, and the error names it by its key code.
    EXPECT_EQ(again.error(), "hot key already registered: KeyK");

    // Unregistering off the main thread is ignored.
    app.set_main_thread(false);
    // Off the main thread, unregistering neither fails nor removes anything; only the call on the
    // main thread below takes effect.
    app.unregister_hotkey(key);
    app.set_main_thread(std::nullopt);
    EXPECT_TRUE(app.hotkey_registered("Control+Shift+K"));
    app.unregister_hotkey(key);
    EXPECT_FALSE(app.hotkey_registered("Control+Shift+K"));

    const HotKey held = *parse_accelerator("Alt+F4");
    app.hold_hotkey(held);
    Status taken = app.register_hotkey(held);
    ASSERT_FALSE(taken.ok());
    // A combination held by another program is refused with its own message, again naming the key
    // code.
    EXPECT_EQ(taken.error(), "hot key is taken by another program: F4");
}

TEST(WindowRules, TransparencyOnlyOnTheMainThread) {
    FakeApp app;
    auto window = app.add_window("capture");
    app.set_main_thread(false);
    Status off_main = window->make_transparent();
    ASSERT_FALSE(off_main.ok());
    EXPECT_EQ(off_main.error(), "make_transparent must run on the main thread");
    // Unlike show and focus, an off-main make_transparent is refused outright and nothing is
    // queued.
    EXPECT_EQ(app.run_pending(), 0u);
    app.set_main_thread(std::nullopt);
    EXPECT_FALSE(window->transparent());
    ASSERT_TRUE(window->make_transparent().ok());
    EXPECT_TRUE(window->transparent());
}

TEST(WindowRules, SizesBelowOnePixelOrBeyondTheWindowSystemAreRefused) {
    FakeApp app;
    auto window = app.add_window("capture");
    // 0 and 0.4 fall below one pixel, -1 is negative and 1e12 is too large. Each is refused
    // whether given as width or as height.
    for (double side : {0.0, 0.4, -1.0, 1e12}) {
        Status sized = window->set_size(side, 300);
        ASSERT_FALSE(sized.ok()) << side;
        EXPECT_EQ(sized.error(), "invalid window size") << side;
        EXPECT_FALSE(window->set_size(300, side).ok()) << side;
    }
    // The refused sizes leave the window's width as it was.
    EXPECT_EQ(window->width(), 800);
    // A side of 1 and a side of 32767 are both accepted.
    ASSERT_TRUE(window->set_size(1, 32767).ok());
    EXPECT_EQ(window->height(), 32767);
}

}  // namespace
}  // namespace tolvane::shell
