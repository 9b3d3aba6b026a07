/*
 * Tests handle_auth_link and the listener that call_auth_link_handler returns. The payload is a
 * JSON list of URLs. Each sign-in link with a valid 43-byte code shows, focuses and un-minimises
 * the "main" planner window, and then sends it a desktop-auth-code event. A malformed entry
 * anywhere drops the whole delivery. The LaunchLink fixture covers the link that arrives with the
 * launch: it is held until the planner page listens for that event through the real bridge, then
 * sent once, replaced by later links, and dropped after kLaunchCodeLifetimeMs.
 */
#include <gtest/gtest.h>

#include "auth/commands.h"
#include "auth_test_support.h"
#include "build_settings.h"

namespace tolvane::auth {
namespace {

using shell::fake::FakeApp;
using shell::fake::SentEvent;

// The code length that is accepted; codes one byte shorter or longer are dropped.
const std::string kCode = "Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE";  // 43 bytes

// Encodes the URLs as a JSON array of strings, the payload shape handle_auth_link accepts.
std::string link_list(std::initializer_list<std::string> urls) {
    JsonValue list = JsonValue::array();
    for (const auto& url : urls) list.push_back(url);
    return list.dump();
}

// The event expected on the "main" window, with the code as a JSON string.
SentEvent code_event(const std::string& code) {
    return SentEvent{"main", "desktop-auth-code", "\"" + code + "\""};
}

// Each test builds a fresh fake app holding one window labelled "main", the one the handler shows
// and sends to.
struct LinkApp {
    FakeApp app;
    std::shared_ptr<shell::fake::FakeWindow> planner = app.add_window("main", false);
};

TEST(AuthLink, AcceptedLinksShowThePlannerAndSendTheCode) {
    static_assert(sizeof("Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE") == 44);
    // Escaping every byte checks that the code is percent-decoded; for example, 'Z' (0x5A) becomes
    // %5A.
    std::string escaped;  // every byte of the code percent-escaped
    for (unsigned char c : kCode) {
        static const char* hex = "0123456789ABCDEF";
        escaped += {'%', hex[c >> 4], hex[c & 15]};
    }
    // The scheme is matched without regard to case, but the host must be "auth". A trailing slash,
    // empty parameters, a fragment, and a port, path or user part are all allowed. The first code
    // wins over a later bad one, and the code or the key name may be percent-encoded.
    const std::string accepted[] = {
        "tolvane://auth?code=" + kCode,
        "TOLVANE://auth?code=" + kCode,
        "tolvane://auth/?code=" + kCode,
        "tolvane://auth?&&code=" + kCode,
        "tolvane://auth?code=" + kCode + "#done",
        "tolvane://auth?state=x&code=" + kCode + "&code=bad",
        "tolvane://auth:99/some/path?code=" + kCode,
        "tolvane://user@auth?code=" + kCode,
        "tolvane://auth?code=" + escaped,
        "tolvane://auth?%63ode=" + kCode,
    };
    for (const std::string& url : accepted) {
        LinkApp t;
        // The window is minimised first, so the test proves the handler restores it.
        t.planner->set_minimized(true);
        handle_auth_link(t.app, link_list({url}));
        EXPECT_TRUE(t.planner->visible()) << url;
        EXPECT_TRUE(t.planner->focused()) << url;
        EXPECT_FALSE(t.planner->minimized()) << url;
        EXPECT_EQ(t.app.sent_events(), std::vector<SentEvent>{code_event(kCode)}) << url;
    }
}

TEST(AuthLink, OtherLinksAreDroppedSilently) {
    const std::string short_code = kCode.substr(1);
    // Refused forms: the host in another case or with another name, no authority or an empty one,
    // another scheme, no query or an empty query, the code in the fragment, another key or "Code",
    // a key with no value, a code one byte short or long, and a bad first code. A '+', %2B or %FF
    // make the decoded code invalid.
    const std::string dropped[] = {
        "tolvane://AUTH?code=" + kCode,
        "tolvane://login?code=" + kCode,
        "tolvane:auth?code=" + kCode,
        "tolvane:///auth?code=" + kCode,
        "https://auth?code=" + kCode,
        "tolvanex://auth?code=" + kCode,
        "tolvane://auth",
        "tolvane://auth?",
        "tolvane://auth#code=" + kCode,
        "tolvane://auth?token=" + kCode,
        "tolvane://auth?Code=" + kCode,
        "tolvane://auth?code",
        "tolvane://auth?code=" + short_code,
        "tolvane://auth?code=" + kCode + "x",
        "tolvane://auth?code=" + short_code + "&code=" + kCode,  // the first code decides
        "tolvane://auth?code=" + short_code + "+",               // '+' decodes to a space
        "tolvane://auth?code=" + short_code + "%2B",
        "tolvane://auth?code=" + short_code + "%FF",
    };
    for (const std::string& url : dropped) {
        LinkApp t;
        handle_auth_link(t.app, link_list({url}));
        // A dropped link must leave the window alone as well as send nothing.
        EXPECT_TRUE(t.planner->operations().empty()) << url;
        EXPECT_TRUE(t.app.sent_events().empty()) << url;
    }
}

TEST(AuthLink, OneBadEntrySpoilsTheWholeEvent) {
    const std::string good = "tolvane://auth?code=" + kCode;
    // Anything other than a flat JSON array of absolute URL strings is refused as a whole, even
    // with a valid link first. This includes relative paths, numbers, null, a nested array, a bare
    // string, an object, cut-off JSON and empty input.
    const std::string payloads[] = {
        "[\"" + good + "\", \"not a url\"]",
        "[\"" + good + "\", \"/relative/path\"]",
        "[\"" + good + "\", 7]",
        "[\"" + good + "\", null]",
        "[[\"" + good + "\"]]",
        "\"" + good + "\"",
        "{\"url\":\"" + good + "\"}",
        "[\"" + good + "\"",
        "",
        "null",
    };
    for (const std::string& payload : payloads) {
        LinkApp t;
        handle_auth_link(t.app, payload);
        EXPECT_TRUE(t.app.sent_events().empty()) << payload;
        EXPECT_TRUE(t.planner->operations().empty()) << payload;
    }
}

TEST(AuthLink, SeveralLinksGiveSeveralEventsInOrder) {
    const std::string other = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG";
    LinkApp t;
    // The https URL in the middle is valid but not a sign-in link, so it is skipped without
    // spoiling the other two, which are sent in list order.
    handle_auth_link(t.app, link_list({"tolvane://auth?code=" + kCode, "https://tolvane.app/",
                                       "tolvane://auth?code=" + other}));
    EXPECT_EQ(t.app.sent_events(), (std::vector<SentEvent>{code_event(kCode), code_event(other)}));

    LinkApp empty;
    handle_auth_link(empty.app, "[]");
    EXPECT_TRUE(empty.app.sent_events().empty());
}

TEST(AuthLink, ShowAndSendFailuresAreIgnored) {
    LinkApp t;
    // Even when showing the window fails, the code is still sent.
    t.planner->fail("show", "cannot show");
    handle_auth_link(t.app, link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_EQ(t.app.sent_events(), std::vector<SentEvent>{code_event(kCode)});

    FakeApp no_window;  // neither shown nor sent, and nothing breaks
    handle_auth_link(no_window, link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_TRUE(no_window.sent_events().empty());
}

TEST(AuthLink, TheListenerPassesEveryDeliveryOn) {
    LinkApp t;
    // The listener passes each delivery on, so two identical deliveries give two events.
    t.app.listen("deep-link://new-url", call_auth_link_handler(t.app));
    t.app.deliver_app_event("deep-link://new-url", link_list({"tolvane://auth?code=" + kCode}));
    t.app.deliver_app_event("deep-link://new-url", link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_EQ(t.app.sent_events().size(), 2u);
}

// The launch's own link arrives before the planner page listens; the page then listens
// through the real bridge and access table.
class LaunchLink : public ::testing::Test {
  protected:
    // The real app context, built once and shared by every LaunchLink test.
    static std::shared_ptr<const AppContext> context() {
        static const auto built = std::make_shared<const AppContext>(build_app_context());
        return built;
    }

    LaunchLink() {
        // The handler reads the time through this closure, so a test moves time just by changing
        // now_.
        app_.listen("deep-link://new-url", call_auth_link_handler(app_, [this] { return now_; }));
    }

    // at_launch marks the link as the one delivered at launch; that link is held and not sent at
    // once.
    void link(const std::string& payload, bool at_launch) {
        app_.deliver_app_event("deep-link://new-url", payload, at_launch);
    }
    // Registers a page listener with plugin:event|listen as the "main" window; the bridge must
    // answer with the handler id.
    void listen(const std::string& event, int id) {
        auto answer =
            app_.call("main", "plugin:event|listen",
                      R"({"event":")" + event + R"(","handler":)" + std::to_string(id) + "}");
        ASSERT_EQ(answer, (shell::fake::Answer{true, std::to_string(id)}));
    }
    void unlisten(const std::string& event, int id) {
        ASSERT_TRUE(
            app_.call("main", "plugin:event|unlisten",
                      R"({"event":")" + event + R"(","eventId":)" + std::to_string(id) + "}"));
    }
    std::vector<SentEvent> delivered() { return app_.delivered_events("main"); }

    // The time the handler sees, in the same unit as kLaunchCodeLifetimeMs; tests only ever add to
    // it.
    uint64_t now_ = 5'000'000;
    FakeApp app_{context()};
    // Calls from "main" carry the planner origin with an /app path, so the listen and unlisten
    // commands pass the real access table.
    std::shared_ptr<shell::fake::FakeWindow> planner_ = app_.add_window(
        "main", false, CallOrigin{false, std::string(build_settings::kPlannerOrigin) + "/app"});
};

TEST_F(LaunchLink, WaitsForThePlannerPageAndArrivesOnce) {
    link(link_list({"tolvane://auth?code=" + kCode}), true);
    EXPECT_TRUE(app_.sent_events().empty());
    EXPECT_TRUE(planner_->operations().empty());

    // Listening for another event does not release the held code.
    listen("capture-queued", 1);  // another event does not count
    EXPECT_TRUE(app_.sent_events().empty());
    listen("desktop-auth-code", 2);
    // delivered_events lists what actually reached the page's listeners; the window is shown and
    // focused only now.
    EXPECT_EQ(delivered(), std::vector<SentEvent>{code_event(kCode)});
    EXPECT_TRUE(planner_->visible());
    EXPECT_TRUE(planner_->focused());

    // A second listener, and the page loaded again, get nothing more.
    listen("desktop-auth-code", 3);
    unlisten("desktop-auth-code", 2);
    unlisten("desktop-auth-code", 3);
    listen("desktop-auth-code", 2);
    EXPECT_EQ(app_.sent_events(), std::vector<SentEvent>{code_event(kCode)});
}

TEST_F(LaunchLink, OnlyTheLastCodeOfTheLaunchIsKept) {
    const std::string other = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG";
    // Both links arrive in one launch delivery, and the later code replaces the earlier one.
    link(link_list({"tolvane://auth?code=" + kCode, "tolvane://auth?code=" + other}), true);
    listen("desktop-auth-code", 1);
    EXPECT_EQ(delivered(), std::vector<SentEvent>{code_event(other)});
}

TEST_F(LaunchLink, ALaterLinkReplacesTheKeptCode) {
    const std::string later = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG";
    link(link_list({"tolvane://auth?code=" + kCode}), true);
    // A code that is too short leaves the held code alone. The valid later link replaces it and is
    // sent at once, so nothing is left for the listener.
    link(link_list({"tolvane://auth?code=short"}), false);  // no sign-in link: no change
    link(link_list({"tolvane://auth?code=" + later}), false);
    // The second launch's link goes out at once, as it always did.
    EXPECT_EQ(app_.sent_events(), std::vector<SentEvent>{code_event(later)});
    listen("desktop-auth-code", 1);
    EXPECT_EQ(app_.sent_events(), std::vector<SentEvent>{code_event(later)});
    EXPECT_TRUE(delivered().empty());
}

TEST_F(LaunchLink, ACodeOlderThanTenMinutesIsDropped) {
    int id = 0;
    // At exactly kLaunchCodeLifetimeMs the code is still delivered, and one millisecond later it
    // is dropped. Each round unlistens at the end, so the next launch link is held again.
    for (uint64_t waited : {kLaunchCodeLifetimeMs, kLaunchCodeLifetimeMs + 1}) {
        app_.clear_sent_events();
        link(link_list({"tolvane://auth?code=" + kCode}), true);
        now_ += waited;
        listen("desktop-auth-code", ++id);
        EXPECT_EQ(app_.sent_events().size(), waited == kLaunchCodeLifetimeMs ? 1u : 0u) << waited;
        unlisten("desktop-auth-code", id);
    }
}

TEST_F(LaunchLink, SentAtOnceWhenThePageListensAlready) {
    listen("desktop-auth-code", 1);
    // With a listener already in place, the launch link goes out at once and is not kept, so a
    // second listen adds nothing.
    link(link_list({"tolvane://auth?code=" + kCode}), true);
    EXPECT_EQ(delivered(), std::vector<SentEvent>{code_event(kCode)});
    listen("desktop-auth-code", 2);
    EXPECT_EQ(delivered().size(), 1u);
}

}  // namespace
}  // namespace tolvane::auth
