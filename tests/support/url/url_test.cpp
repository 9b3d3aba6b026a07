// Origins, form decoding and the parser behaviours the guard, sign-in and billing rely on.
#include "support/url/url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// A parse failure maps to a marker that no origin can equal.
std::string origin_of(const std::string& text) {
    auto url = parse_url(text);
    return url ? origin_ascii(*url) : "<parse failure>";
}

TEST(UrlOrigin, SerialisesAsTheUrlStandardDoes) {
    // Default ports drop only for their own scheme, so 443 stays for http. Hosts are lowered and
    // converted to ASCII, and userinfo and path vanish. A blob: URL takes the origin of an inner
    // https URL, but an inner ftp URL, a nested blob: or unparsable text gives "null", as do the
    // opaque schemes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://tolvane.app/app", "https://tolvane.app"},
        {"https://tolvane.app:443/app", "https://tolvane.app"},
        {"https://TOLVANE.App/app?x#y", "https://tolvane.app"},
        {"https://tolvane.app:8443/", "https://tolvane.app:8443"},
        {"http://tolvane.app:443/", "http://tolvane.app:443"},
        {"http://127.0.0.1:5173/app", "http://127.0.0.1:5173"},
        {"http://[::1]:80/", "http://[::1]"},
        {"wss://h:443/", "wss://h"},
        {"ftp://h:21/", "ftp://h"},
        {"https://user:pw@tolvane.app/", "https://tolvane.app"},
        {"https://b\xc3\xbc"
         "cher.de/",
         "https://xn--bcher-kva.de"},
        {"blob:https://tolvane.app/uuid", "https://tolvane.app"},
        {"blob:https://tolvane.app:443/uuid", "https://tolvane.app"},
        {"blob:ftp://h/x", "null"},
        {"blob:blob:https://tolvane.app/x", "null"},
        {"blob:not a url", "null"},
        {"about:blank", "null"},
        {"data:text/html,hi", "null"},
        {"file:///etc/passwd", "null"},
        {"tolvane://auth?code=x", "null"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(origin_of(input), want) << input;
}

TEST(UrlParse, NormalisesWhatBillingOpens) {
    // Scheme and host are lowered, the default port is dropped and an empty path becomes "/".
    // Spaces and the characters "<>`{} in the path are percent-encoded.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HTTPS://Checkout.Example.COM:443/c/pay?x=1#f",
         "https://checkout.example.com/c/pay?x=1#f"},
        {"https://checkout.example.com:8443/a b", "https://checkout.example.com:8443/a%20b"},
        {"https://u:p@checkout.example.com", "https://u:p@checkout.example.com/"},
        {"https://checkout.example.com/\"<>`{}", "https://checkout.example.com/%22%3C%3E%60%7B%7D"},
    };
    for (const auto& [input, want] : cases) {
        auto url = parse_url(input);
        ASSERT_TRUE(url) << input;
        EXPECT_EQ(serialize_url(*url), want);
        EXPECT_EQ(url->host, "checkout.example.com");
    }
    // Hosts are compared whole by the billing check: a trailing dot or an IP stays visible.
    EXPECT_EQ(parse_url("https://checkout.example.com./")->host, "checkout.example.com.");
    // "0x7f.1" is read as IPv4 with a hex first part, and the last part 1 fills the remaining
    // three bytes, giving 127.0.0.1.
    EXPECT_EQ(parse_url("https://0x7f.1/")->host, "127.0.0.1");
    // Refused: empty text, a relative path with no base, a missing host, a space in a host, an
    // unclosed IPv6 bracket, a port above 65535 and a host that fails domain conversion.
    for (const char* bad : {"", "/c/pay", "https://", "https://exa mple.com/", "http://[::1/",
                            "https://h:65536/", "https://xn--a.\xc3\x9f/"})
        EXPECT_FALSE(parse_url(bad)) << bad;
}

TEST(UrlParse, NonSpecialHostsKeepTheirCase) {
    // For a non-special scheme only the scheme is lowered and the host keeps its case. Without
    // "//" the rest becomes an opaque path with no host.
    auto link = parse_url("TOLVANE://auth/?code=abc#frag");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->scheme, "tolvane");
    EXPECT_EQ(link->host, "auth");
    EXPECT_EQ(link->query, "code=abc");
    EXPECT_EQ(parse_url("tolvane://AUTH?code=x")->host, "AUTH");
    auto no_host = parse_url("tolvane:auth?code=x");
    ASSERT_TRUE(no_host);
    EXPECT_FALSE(no_host->host);
    EXPECT_TRUE(no_host->has_opaque_path);
    EXPECT_EQ(no_host->opaque_path, "auth");
}

TEST(UrlParse, ResolvesAgainstABase) {
    auto base = parse_url("https://tolvane.app/a/b/c?q#f");
    ASSERT_TRUE(base);
    // "../" climbs from the base's directory, and a query or fragment replaces only its own part.
    // "//", or backslashes under a special scheme, bring a new host. "http:x" changes the scheme,
    // so x is read as a host.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../d", "https://tolvane.app/a/d"},
        {"/x/./y/../z", "https://tolvane.app/x/z"},
        {"?n", "https://tolvane.app/a/b/c?n"},
        {"#g", "https://tolvane.app/a/b/c?q#g"},
        {"//other.example/p", "https://other.example/p"},
        {"\\\\other.example\\p", "https://other.example/p"},
        {"http:x", "http://x/"},
    };
    for (const auto& [input, want] : cases) {
        auto url = parse_url(input, &*base);
        ASSERT_TRUE(url) << input;
        EXPECT_EQ(serialize_url(*url), want) << input;
    }
    // Passing true leaves the fragment out of the serialisation.
    EXPECT_EQ(serialize_url(*base, true), "https://tolvane.app/a/b/c?q");
}

TEST(FormUrlencoded, DecodesLikeTheUrlStandard) {
    // Malformed escapes stay as typed. Decoded bytes that are not valid UTF-8 become one fixed
    // three-byte sequence per invalid run: one for each truncated sequence, three for the encoded
    // surrogate.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a+b", "a b"},
        {"%41%62", "Ab"},
        {"%2B", "+"},
        {"%zz%4", "%zz%4"},
        {"%C3%BC", "\xc3\xbc"},
        {"%FF", "\xef\xbf\xbd"},
        {"%C3", "\xef\xbf\xbd"},
        {"%E2%82", "\xef\xbf\xbd"},
        {"%ED%A0%80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate is not UTF-8
        {"", ""},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(form_urldecode(input), want) << input;
}

TEST(FormUrlencoded, SplitsPairs) {
    // Empty pieces between "&" are dropped and a piece without "=" gets an empty value. Only the
    // first "=" splits, so the rest stays in the value, and repeated names are all kept in order.
    const auto pairs = parse_form_urlencoded("&&code=a%2Db&x&=v&code=second&k=v=w");
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0].name, "code");
    EXPECT_EQ(pairs[0].value, "a-b");
    EXPECT_EQ(pairs[1].name, "x");
    EXPECT_EQ(pairs[1].value, "");
    EXPECT_EQ(pairs[2].name, "");
    EXPECT_EQ(pairs[2].value, "v");
    EXPECT_EQ(pairs[3].value, "second");
    EXPECT_EQ(pairs[4].value, "v=w");
    EXPECT_TRUE(parse_form_urlencoded("").empty());
}

TEST(DomainToAscii, StrictModeAppliesDnsRules) {
    // Without strict mode, case is lowered and the "xn--a" label and an empty label get through.
    // Strict mode refuses those and an underscore, and the empty text fails in either mode.
    EXPECT_EQ(domain_to_ascii("Tolvane.APP").value(), "tolvane.app");
    EXPECT_EQ(domain_to_ascii("xn--a").value(), "xn--a");
    EXPECT_FALSE(domain_to_ascii("xn--a", true));
    EXPECT_FALSE(domain_to_ascii("a..b", true));
    EXPECT_TRUE(domain_to_ascii("a..b"));
    EXPECT_FALSE(domain_to_ascii("a_b.com", true));
    EXPECT_FALSE(domain_to_ascii(""));
}

}  // namespace
}  // namespace tolvane
