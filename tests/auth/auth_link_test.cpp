#include <gtest/gtest.h>

#include "auth/commands.h"
#include "auth_test_support.h"

namespace tolvane::auth {
namespace {

using shell::fake::FakeApp;
using shell::fake::SentEvent;

const std::string kCode = "Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE";  // 43 bytes

std::string link_list(std::initializer_list<std::string> urls) {
    JsonValue list = JsonValue::array();
    for (const auto& url : urls) list.push_back(url);
    return list.dump();
}

SentEvent code_event(const std::string& code) {
    return SentEvent{"main", "desktop-auth-code", "\"" + code + "\""};
}

struct LinkApp {
    FakeApp app;
    std::shared_ptr<shell::fake::FakeWindow> planner = app.add_window("main", false);
};

TEST(AuthLink, AcceptedLinksShowThePlannerAndSendTheCode) {
    static_assert(sizeof("Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE") == 44);
    std::string escaped;  // every byte of the code percent-escaped
    for (unsigned char c : kCode) {
        static const char* hex = "0123456789ABCDEF";
        escaped += {'%', hex[c >> 4], hex[c & 15]};
    }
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
        EXPECT_TRUE(t.planner->operations().empty()) << url;
        EXPECT_TRUE(t.app.sent_events().empty()) << url;
    }
}

TEST(AuthLink, OneBadEntrySpoilsTheWholeEvent) {
    const std::string good = "tolvane://auth?code=" + kCode;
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
    handle_auth_link(t.app, link_list({"tolvane://auth?code=" + kCode, "https://tolvane.app/",
                                       "tolvane://auth?code=" + other}));
    EXPECT_EQ(t.app.sent_events(), (std::vector<SentEvent>{code_event(kCode), code_event(other)}));

    LinkApp empty;
    handle_auth_link(empty.app, "[]");
    EXPECT_TRUE(empty.app.sent_events().empty());
}

TEST(AuthLink, ShowAndSendFailuresAreIgnored) {
    LinkApp t;
    t.planner->fail("show", "cannot show");
    handle_auth_link(t.app, link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_EQ(t.app.sent_events(), std::vector<SentEvent>{code_event(kCode)});

    FakeApp no_window;  // neither shown nor sent, and nothing breaks
    handle_auth_link(no_window, link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_TRUE(no_window.sent_events().empty());
}

TEST(AuthLink, TheListenerPassesEveryDeliveryOn) {
    LinkApp t;
    t.app.listen("deep-link://new-url", call_auth_link_handler(t.app));
    t.app.deliver_app_event("deep-link://new-url", link_list({"tolvane://auth?code=" + kCode}));
    t.app.deliver_app_event("deep-link://new-url", link_list({"tolvane://auth?code=" + kCode}));
    EXPECT_EQ(t.app.sent_events().size(), 2u);
}

}  // namespace
}  // namespace tolvane::auth
