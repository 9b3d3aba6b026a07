/*
 * Tests start_desktop_auth and desktop_auth_available. The planner window's configured URL
 * supplies the origin. A known provider and a 43-byte challenge become a start-page URL on that
 * origin, which is opened in the browser. Bad input answers auth_invalid. A planner page given as
 * WindowPage{false, ...}, or no window at all, answers planner_origin_missing. A failing opener
 * answers browser_unavailable.
 */
#include <gtest/gtest.h>

#include "auth/commands.h"
#include "auth_test_support.h"

namespace tolvane::auth {
namespace {

using shell::fake::FakeApp;
using testing::planner_context;

// 43 bytes drawn from letters, digits, '-' and '_'; the static_assert checks 44 because the
// literal includes its terminating NUL.
const std::string kChallenge = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ-_01234";  // 43 bytes

TEST(StartDesktopAuth, OpensTheStartPageOnThePlannerOrigin) {
    static_assert(sizeof("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ-_01234") == 44);
    struct Case {
        const char* planner_url;
        const char* provider;
        const char* opened_prefix;
    };
    // Only the origin of the planner URL is used: the /app path is dropped, the default port 443
    // is dropped and 8443 is kept. The provider and challenge are appended unchanged.
    const Case cases[] = {
        {"https://tolvane.app/app", "google", "https://tolvane.app"},
        {"https://tolvane.app:443/app", "apple", "https://tolvane.app"},
        {"https://tolvane.app:8443/app", "microsoft", "https://tolvane.app:8443"},
    };
    for (const Case& c : cases) {
        FakeApp app(planner_context(c.planner_url));
        auto answer = start_desktop_auth(app, c.provider, kChallenge);
        ASSERT_TRUE(answer.ok()) << c.planner_url;
        EXPECT_EQ(*answer, "null");
        EXPECT_EQ(app.opened_urls(),
                  std::vector<std::string>{std::string(c.opened_prefix) +
                                           "/api/desktop-auth/start?provider=" + c.provider +
                                           "&challenge=" + kChallenge});
    }
}

TEST(StartDesktopAuth, RefusesOtherProvidersAndChallenges) {
    struct Case {
        std::string provider;
        std::string challenge;
    };
    // Provider names must match exactly, so a capital letter, an unknown name, a trailing space or
    // an empty name is refused. The challenge must be exactly 43 bytes from the URL-safe set, so
    // '+', '/', '=', '&' or a non-ASCII byte fails even at the right length.
    const Case cases[] = {
        {"Google", kChallenge},
        {"github", kChallenge},
        {"google ", kChallenge},
        {"", kChallenge},
        {"google", kChallenge.substr(1)},  // 42
        {"google", kChallenge + "a"},      // 44
        {"google", ""},
        {"google", kChallenge.substr(1) + "+"},
        {"google", kChallenge.substr(1) + "/"},
        {"google", kChallenge.substr(1) + "="},
        {"google", kChallenge.substr(2) + "\xC3\xA9"},  // 43 bytes, one of them non-ASCII
        {"google", kChallenge.substr(1) + "&"},
    };
    for (const Case& c : cases) {
        FakeApp app(planner_context("https://tolvane.app/app"));
        auto answer = start_desktop_auth(app, c.provider, c.challenge);
        ASSERT_FALSE(answer.ok()) << c.provider << " " << c.challenge;
        EXPECT_EQ(answer.error(), "auth_invalid");
        EXPECT_TRUE(app.opened_urls().empty());
    }
}

TEST(StartDesktopAuth, NeedsAPlannerOriginAndABrowser) {
    {
        // The planner URL here is given with the false flag, which gives the same answer as having
        // no planner window at all.
        FakeApp app(planner_context(WindowPage{false, "desktop/index.html"}));
        auto answer = start_desktop_auth(app, "google", kChallenge);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), "planner_origin_missing");
    }
    {
        FakeApp app;  // no windows configured
        auto answer = start_desktop_auth(app, "google", kChallenge);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), "planner_origin_missing");
    }
    {
        FakeApp app(planner_context("https://tolvane.app/app"));
        app.fail_opener("xdg-open: not found");
        auto answer = start_desktop_auth(app, "google", kChallenge);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), "browser_unavailable");
    }
}

TEST(DesktopAuthAvailable, AnswersNull) {
    auto answer = desktop_auth_available();
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(*answer, "null");
}

}  // namespace
}  // namespace tolvane::auth
