/*
 * Tests for how the planner's origin is derived from the first window page and how navigation is
 * guarded against it. planner_origin reads the context's WindowPage, which counts only when its
 * flag marks it as an external URL, and returns the lowercase ASCII form of that URL's origin or
 * the code "planner_origin_missing". is_planner_origin compares a parsed URL's origin with such a
 * string. create_planner_window joins the two: it builds the "main" window description and
 * installs a navigation guard on it, and passes shell errors through unchanged.
 */
#include <gtest/gtest.h>

#include "app/setup.h"
#include "app_test_support.h"
#include "config/planner_origin.h"

namespace tolvane::app {
namespace {

using testing::test_context;

// Each case checks one normalization: the default port 443 is dropped, the host is lowercased, and
// path, query and fragment are discarded, while a non-default port and an http loopback origin are
// kept.
TEST(PlannerOrigin, IsTheAsciiOriginOfTheFirstWindowsExternalUrl) {
    struct Case {
        const char* url;
        const char* origin;
    };
    const Case cases[] = {
        {"https://tolvane.app/app", "https://tolvane.app"},
        {"https://tolvane.app:443/app", "https://tolvane.app"},
        {"https://TOLVANE.app/app?x=1#y", "https://tolvane.app"},
        {"https://tolvane.app:8443/app", "https://tolvane.app:8443"},
        {"http://127.0.0.1:5173/app", "http://127.0.0.1:5173"},
    };
    for (const Case& c : cases) {
        // The first field of WindowPage marks url as an external URL, and every case here sets it.
        auto origin = planner_origin(*test_context(WindowPage{true, c.url}));
        ASSERT_TRUE(origin.ok()) << c.url;
        EXPECT_EQ(*origin, c.origin) << c.url;
    }
}

TEST(PlannerOrigin, MissingWithoutAnExternalUrlWithAnOrigin) {
    // The first two pages are ruled out by their flag alone, the third cannot be parsed, and the
    // last two parse to opaque origins.
    const WindowPage pages[] = {
        {false, "desktop/index.html"},
        {false, "https://tolvane.app/app"},  // a page path, whatever it looks like
        {true, "not a url"},
        {true, "tolvane://auth"},  // opaque origin: would let every "null" page through
        {true, "data:text/html,hi"},
    };
    for (const WindowPage& page : pages) {
        auto origin = planner_origin(*test_context(page));
        ASSERT_FALSE(origin.ok()) << page.url;
        EXPECT_EQ(origin.error(), "planner_origin_missing") << page.url;
    }
    // A default-constructed context has no window page at all and still gets the same code.
    AppContext empty;
    auto origin = planner_origin(empty);
    ASSERT_FALSE(origin.ok());
    EXPECT_EQ(origin.error(), "planner_origin_missing");
}

TEST(PlannerGuard, AllowsExactlyThePlannerOrigin) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Matching uses scheme, host and effective port only. Userinfo, path, query and an explicit
    // 443 are ignored, and host case is folded. A blob URL is judged by the origin it wraps, so a
    // blob over another host or over "null" fails. Subdomains, look-alike suffixes, other schemes
    // and other ports all fail.
    const Case cases[] = {
        {"https://tolvane.app/app", true},
        {"https://tolvane.app", true},
        {"https://tolvane.app:443/settings?tab=1#top", true},
        {"https://TOLVANE.APP/app", true},
        {"https://user:pw@tolvane.app/app", true},
        {"blob:https://tolvane.app/6f1c7e2a-1111-2222-3333-444455556666", true},
        {"http://tolvane.app/app", false},
        {"https://tolvane.app:8443/app", false},
        {"https://www.tolvane.app/app", false},
        {"https://tolvane.app.evil.example/app", false},
        {"https://tolvane.appx/", false},
        {"wss://tolvane.app/socket", false},
        {"about:blank", false},
        {"data:text/html,<p>hi</p>", false},
        {"blob:https://evil.example/6f1c7e2a", false},
        {"blob:null/6f1c7e2a", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tolvane://auth?code=x", false},
    };
    for (const Case& c : cases) {
        auto url = parse_url(c.url);
        ASSERT_TRUE(url.ok()) << c.url;
        EXPECT_EQ(is_planner_origin("https://tolvane.app", *url), c.allowed) << c.url;
    }
}

// Every opaque origin serializes as "null", so passing "null" as the expected origin must still
// not make one match.
TEST(PlannerGuard, AnOpaqueOriginNeverMatches) {
    auto url = parse_url("about:blank");
    ASSERT_TRUE(url.ok());
    EXPECT_FALSE(is_planner_origin("null", *url));
}

TEST(CreatePlannerWindow, BuildsTheFirstDescriptionWithItsOwnGuard) {
    shell::fake::FakeApp app(test_context(WindowPage{true, "https://tolvane.app:443/app"}));
    ASSERT_TRUE(create_planner_window(app).ok());

    auto created = app.created_descriptions();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].label, "main");
    // The description keeps the URL exactly as given, port included, while the guard compares
    // normalized origins.
    EXPECT_EQ(created[0].url.url, "https://tolvane.app:443/app");
    EXPECT_EQ(created[0].title, "Tolvane");
    ASSERT_NE(app.window("main"), nullptr);

    // navigation_allowed asks the guard installed on "main", so these checks hold for that
    // window's guard and not for a shared one.
    EXPECT_TRUE(app.navigation_allowed("main", "https://tolvane.app/app"));
    EXPECT_TRUE(app.navigation_allowed("main", "https://tolvane.app:443/x"));
    EXPECT_FALSE(app.navigation_allowed("main", "https://accounts.example/login"));
    EXPECT_FALSE(app.navigation_allowed("main", "about:blank"));
}

TEST(CreatePlannerWindow, ErrorsComeBeforeOrFromTheShellUnchanged) {
    {
        // Here the origin step fails before any window description is made.
        shell::fake::FakeApp app(test_context(WindowPage{false, "desktop/index.html"}));
        Status s = create_planner_window(app);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error(), "planner_origin_missing");
        EXPECT_TRUE(app.created_descriptions().empty());
    }
    {
        // With the default context the origin resolves, so only the fake's injected window failure
        // is left, and its text must reach the caller verbatim.
        shell::fake::FakeApp app(test_context());
        app.fail_create_window("main", "WebKit said no");
        Status s = create_planner_window(app);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error(), "WebKit said no");
    }
}

}  // namespace
}  // namespace tolvane::app
