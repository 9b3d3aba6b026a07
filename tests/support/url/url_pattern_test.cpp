// The pattern as the access table builds it from the planner origin, and refused syntax.
#include "support/url/url_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// What the access table does with the planner origin followed by "/*".
UrlPattern planner_pattern(const std::string& origin) {
    auto init = parse_url_pattern_string(origin + "/*");
    EXPECT_TRUE(init) << init.error();
    if (!init->search || init->search->empty()) init->search = "*";
    if (!init->hash || init->hash->empty()) init->hash = "*";
    if (!init->pathname || init->pathname->empty() || *init->pathname == "/") init->pathname = "*";
    auto compiled = compile_url_pattern(*init);
    EXPECT_TRUE(compiled) << compiled.error();
    return *compiled;
}

// A text that fails to parse counts as no match.
bool matches(const UrlPattern& p, const std::string& text) {
    auto url = parse_url(text);
    return url && url_pattern_test(p, *url);
}

TEST(UrlPattern, ConstructorStringSplitsComponents) {
    auto init = parse_url_pattern_string("https://tolvane.app/*");
    ASSERT_TRUE(init) << init.error();
    // The protocol comes without its ":". Components the string never reached stay unset, as
    // search and username show.
    EXPECT_EQ(init->protocol, "https");
    EXPECT_EQ(init->hostname, "tolvane.app");
    EXPECT_EQ(init->port, "");  // a host without a port: the default port only
    EXPECT_EQ(init->pathname, "/*");
    EXPECT_FALSE(init->search);
    EXPECT_FALSE(init->username);

    auto full = parse_url_pattern_string("http://u:1@127.0.0.1:5173/app?x=1#top");
    ASSERT_TRUE(full) << full.error();
    EXPECT_EQ(full->username, "u");
    EXPECT_EQ(full->password, "1");  // ":p" would be a named group
    EXPECT_EQ(full->hostname, "127.0.0.1");
    EXPECT_EQ(full->port, "5173");
    EXPECT_EQ(full->pathname, "/app");
    // Search and hash come without their "?" and "#".
    EXPECT_EQ(full->search, "x=1");
    EXPECT_EQ(full->hash, "top");
}

TEST(UrlPattern, PlannerOriginAcceptsOnlyItsOrigin) {
    const UrlPattern p = planner_pattern("https://tolvane.app");
    EXPECT_EQ(p.hostname, "tolvane.app");
    // With no port in the origin, the compiled port is empty.
    EXPECT_EQ(p.port, "");
    // Host case, an explicit 443, userinfo, path, query and fragment all still match. A different
    // scheme or port, a subdomain, a longer host, the origin moved into the path, or a blob:
    // wrapper each fail.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://tolvane.app/app", true},
        {"https://tolvane.app", true},
        {"https://TOLVANE.APP:443/app/x?y=1#z", true},
        {"https://user:pw@tolvane.app/app", true},
        {"http://tolvane.app/app", false},
        {"https://tolvane.app:8443/app", false},
        {"https://www.tolvane.app/app", false},
        {"https://tolvane.app.evil.example/app", false},
        {"https://evil.example/tolvane.app/", false},
        {"blob:https://tolvane.app/uuid", false},
    };
    for (const auto& [url, want] : cases) EXPECT_EQ(matches(p, url), want) << url;

    const UrlPattern local = planner_pattern("http://127.0.0.1:5173");
    // An explicit port must match exactly; leaving it out of the URL, or using the next port,
    // fails.
    EXPECT_TRUE(matches(local, "http://127.0.0.1:5173/app"));
    EXPECT_FALSE(matches(local, "http://127.0.0.1/app"));
    EXPECT_FALSE(matches(local, "http://127.0.0.1:5174/app"));
}

TEST(UrlPattern, WildcardsAndCanonicalLiterals) {
    UrlPatternInit init;
    init.protocol = "https";
    init.hostname = "*.Example.com";
    init.port = "443";
    init.pathname = "/a/../docs/*.html";
    // Literals are canonicalised at compile time: the host is lowered, 443 is dropped for https
    // and dot segments are resolved. Search, left unset, becomes "*".
    auto p = compile_url_pattern(init);
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->protocol, "https");
    EXPECT_EQ(p->hostname, "*.example.com");
    EXPECT_EQ(p->port, "");  // the default port of https
    EXPECT_EQ(p->pathname, "/docs/*.html");
    EXPECT_EQ(p->search, "*");
    // "*." needs a label and the dot before the suffix, so the bare domain fails. The pathname "*"
    // can span "/", as in "x/y.html".
    EXPECT_TRUE(matches(*p, "https://a.b.example.com/docs/x/y.html?q"));
    EXPECT_FALSE(matches(*p, "https://example.com/docs/y.html"));
    EXPECT_FALSE(matches(*p, "https://a.example.com/docs/y.htm"));

    // Protocol literals are lowered as well.
    UrlPatternInit upper;
    upper.protocol = "HTTP";
    EXPECT_EQ(compile_url_pattern(upper)->protocol, "http");

    UrlPatternInit escaped;
    escaped.pathname = "/a\\*b";
    auto e = compile_url_pattern(escaped);
    ASSERT_TRUE(e) << e.error();
    EXPECT_TRUE(matches(*e, "https://h/a*b"));
    EXPECT_FALSE(matches(*e, "https://h/axxb"));
}

TEST(UrlPattern, RefusesOtherSyntaxWithAReason) {
    // Each refusal names the component and the construct; a trailing lone backslash counts as
    // invalid syntax.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/:id", "named group"}, {"/(\\d+)", "regular expression"},
        {"/*?", "modifier"},     {"/*+", "modifier"},
        {"/**", "modifier"},     {"/a?", "modifier"},
        {"/{a}", "group"},       {"/a\\", "invalid pattern syntax"},
    };
    for (const auto& [pathname, reason] : cases) {
        UrlPatternInit init;
        init.pathname = pathname;
        auto p = compile_url_pattern(init);
        ASSERT_FALSE(p) << pathname;
        EXPECT_NE(p.error().find("pathname: "), std::string::npos) << p.error();
        EXPECT_NE(p.error().find(reason), std::string::npos) << pathname << ": " << p.error();
    }
    EXPECT_FALSE(parse_url_pattern_string("/app/*"));  // relative: needs a base URL
    UrlPatternInit bad_host;
    // Literal hosts and ports are validated when the pattern is compiled too.
    bad_host.hostname = "bad host";
    EXPECT_FALSE(compile_url_pattern(bad_host));
    UrlPatternInit bad_port;
    bad_port.port = "x80";
    EXPECT_FALSE(compile_url_pattern(bad_port));
}

}  // namespace
}  // namespace tolvane
