/*
 * Tests open_billing. A URL is accepted only with the https scheme and a host listed in
 * build_settings::kBillingHosts. Its normalised form is handed to the app's opener, and the
 * command answers "null". Anything else answers billing_url_invalid and opens nothing. A failing
 * opener answers browser_unavailable.
 */
#include <gtest/gtest.h>

#include "auth/commands.h"
#include "build_settings.h"
#include "shell/fake/fake_shell.h"

namespace tolvane::auth {
namespace {

using shell::fake::FakeApp;

// The i-th allowed billing host; the tests use indexes 0 to 2, so the list must hold at least
// three.
std::string host(int i) {
    return build_settings::kBillingHosts[i];
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(OpenBilling, OpensTheNormalisedUrlOnAnAllowedHost) {
    struct Case {
        std::string url;
        std::string opened;
    };
    // Normalisation lower-cases the scheme and host, drops the default port 443, keeps other ports
    // and the user part, turns an empty path into "/", percent-encodes the space and keeps the
    // fragment.
    const Case cases[] = {
        {"https://" + host(0) + "/c/pay/cs_test_1?locale=en",
         "https://" + host(0) + "/c/pay/cs_test_1?locale=en"},
        {"https://" + host(1) + "/p/session", "https://" + host(1) + "/p/session"},
        {"https://" + host(2), "https://" + host(2) + "/"},
        {"HTTPS://" + upper(host(0)) + "/x", "https://" + host(0) + "/x"},
        {"https://" + host(0) + ":443/x", "https://" + host(0) + "/x"},
        {"https://" + host(0) + ":8443/x", "https://" + host(0) + ":8443/x"},
        {"https://user:secret@" + host(1) + "/x", "https://user:secret@" + host(1) + "/x"},
        {"https://" + host(0) + "/a b#frag", "https://" + host(0) + "/a%20b#frag"},
    };
    for (const Case& c : cases) {
        FakeApp app;
        auto answer = open_billing(app, c.url);
        ASSERT_TRUE(answer.ok()) << c.url << ": " << answer.error();
        EXPECT_EQ(*answer, "null");
        EXPECT_EQ(app.opened_urls(), std::vector<std::string>{c.opened}) << c.url;
    }
}

TEST(OpenBilling, RefusesEverythingElse) {
    const std::string cases[] = {
        "",
        "/c/pay/cs_test_1",
        "c/pay",
        "http://" + host(0) + "/x",
        "wss://" + host(0) + "/x",
        "https://www." + host(0) + "/x",
        "https://" + host(0) + "./x",
        "https://" + host(0) + ".evil.example/x",
        "https://evil.example/" + host(0),
        "https://evil.example/?next=https://" + host(0),
        "https://127.0.0.1/x",
        "https://[::1]/x",
        "javascript:alert(1)",
        "data:text/html,hi",
        "https://",
    };
    for (const std::string& url : cases) {
        FakeApp app;
        auto answer = open_billing(app, url);
        ASSERT_FALSE(answer.ok()) << url;
        EXPECT_EQ(answer.error(), "billing_url_invalid") << url;
        EXPECT_TRUE(app.opened_urls().empty()) << url;
    }
}

TEST(OpenBilling, OpenerFailureIsBrowserUnavailable) {
    FakeApp app;
    app.fail_opener("no opener");
    auto answer = open_billing(app, "https://" + host(0) + "/x");
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "browser_unavailable");
}

}  // namespace
}  // namespace tolvane::auth
