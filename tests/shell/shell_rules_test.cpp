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
    const NavigationGuard same_host = [&](const Url& url) {
        asked.push_back(url.scheme + "://" + url.host.value_or(""));
        return url.host == "tolvane.app";
    };
    struct Case {
        const char* text;
        bool allowed;
        bool guard_asked;
    };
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
    Status again = app.create_window(description("main", "https://tolvane.app/x"), {});
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "a window labelled main already exists");

    app.set_main_thread(false);
    Status off_main = app.create_window(description("other", "https://tolvane.app/app"), {});
    ASSERT_FALSE(off_main.ok());
    EXPECT_EQ(off_main.error(), "windows must be created on the main thread");
    app.set_main_thread(std::nullopt);

    Status missing = app.emit_to("other", "capture-opened", JsonValue(nullptr));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "no window labelled other");
    EXPECT_EQ(app.window_labels(), std::vector<std::string>{"main"});
    EXPECT_EQ(app.created_descriptions().size(), 1u);
}

TEST(WindowRules, TheFirstLoadPassesTheGuard) {
    FakeApp app;
    const NavigationGuard refuse_all = [](const Url&) { return false; };
    ASSERT_TRUE(app.create_window(description("main", "https://tolvane.app/app"), refuse_all).ok());
    ASSERT_TRUE(app.create_window(description("open", "https://tolvane.app/app"), {}).ok());
    // The refused window exists, with no page in it.
    EXPECT_EQ(app.fake_window("main")->view_uri(), "");
    EXPECT_EQ(app.fake_window("main")->sender().url, "");
    EXPECT_EQ(app.fake_window("open")->sender().url, "https://tolvane.app/app");
    EXPECT_FALSE(app.fake_window("main")->start_navigation("https://tolvane.app/next"));
}

}  // namespace
}  // namespace tolvane::shell
