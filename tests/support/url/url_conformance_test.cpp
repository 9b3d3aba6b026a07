// Every case of the web-platform-tests URL data: urltestdata.json and toascii.json.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/url/url.h"
#include "wpt_data.h"

namespace tolvane {
namespace {

using nlohmann::json;

// Mirrors the URL API's host getter: the host, followed by ":" and the port only when a port is
// stored, or empty text when there is no host.
std::string host_with_port(const Url& u) {
    if (!u.host) return "";
    return *u.host + (u.port ? ":" + std::to_string(*u.port) : "");
}

// The URL API's getters, which the data's expectations are written in.
std::string component(const Url& u, const std::string& name) {
    if (name == "href") return serialize_url(u);
    if (name == "protocol") return u.scheme + ":";
    if (name == "username") return u.username;
    if (name == "password") return u.password;
    if (name == "host") return host_with_port(u);
    if (name == "hostname") return u.host.value_or("");
    if (name == "port") return u.port ? std::to_string(*u.port) : "";
    if (name == "pathname") return serialize_path(u);
    // The search and hash getters give empty text both when the part is missing and when it is
    // empty, so a lone "?" or "#" never appears.
    if (name == "search") return u.query && !u.query->empty() ? "?" + *u.query : "";
    if (name == "hash") return u.fragment && !u.fragment->empty() ? "#" + *u.fragment : "";
    if (name == "origin") return origin_ascii(u);
    // An unknown name yields text that no expectation holds, so it shows up as a mismatch instead
    // of passing.
    return "<unknown component>";
}

// Returns an empty text when the case passes, else what went wrong.
std::string run_url_case(const json& c) {
    const std::string input = c["input"];
    std::optional<Url> base;
    // Only a string base is parsed; a null or absent base means the input stands alone. A base
    // that fails to parse fails the case rather than being ignored.
    if (c["base"].is_string()) {
        auto b = parse_url(c["base"].get<std::string>());
        if (!b) return "base did not parse";
        base = std::move(*b);
    }
    auto url = parse_url(input, base ? &*base : nullptr);
    // Cases marked failure pass only when parsing fails; otherwise the serialisation that was
    // produced is reported.
    if (c.value("failure", false)) return url ? "parsed: " + serialize_url(*url) : "";
    if (!url) return "failed to parse";
    std::string problems;
    for (const char* name : {"href", "protocol", "username", "password", "host", "hostname", "port",
                             "pathname", "search", "hash", "origin"}) {
        // Components the case leaves out are not checked, so each case tests only what it lists.
        if (!c.contains(name)) continue;
        const std::string got = component(*url, name);
        if (got != c[name].get<std::string>())
            problems +=
                std::string(name) + "=" + got + " (want " + c[name].get<std::string>() + ") ";
    }
    // The serialisation must read back to itself.
    if (problems.empty()) {
        // The round trip is tried only once every listed component has matched, so a component
        // mismatch is never hidden behind the round-trip message.
        auto again = parse_url(serialize_url(*url));
        if (!again || serialize_url(*again) != serialize_url(*url))
            problems = "serialisation does not round-trip";
    }
    return problems;
}

TEST(UrlConformance, UrlTestData) {
    auto data = testing::load_wpt("urltestdata.json");
    ASSERT_TRUE(data) << "conformance data not found in " TOLVANE_TESTDATA_DIR "/wpt/";
    int total = 0, passed = 0;
    for (const auto& c : *data) {
        // Plain strings in the data are comments and are not counted.
        if (!c.is_object()) continue;  // comments
        ++total;
        const std::string problem = run_url_case(c);
        if (problem.empty()) {
            ++passed;
        } else {
            // Each failing case gets its own ADD_FAILURE, so one run lists every failure instead
            // of stopping at the first.
            ADD_FAILURE() << "input " << c["input"].dump() << " base " << c["base"].dump() << ": "
                          << problem;
        }
    }
    std::printf("urltestdata.json: %d of %d cases pass\n", passed, total);
    // The lower bound stops a truncated or wrong data file from passing with only a few cases.
    EXPECT_GT(total, 800);
}

// Debian 12's ICU 72 carries Unicode 15.0's IDNA mapping table; these inputs are mapped
// differently since Unicode 15.1/16.0 (new "ignored" and "mapped" statuses), so the
// installed ICU refuses or maps them the old way. They are reported, not hidden.
const std::map<std::string, std::string> kIcuDataDifferences = {
    {"look\u180Eout.net", "U+180E is ignored since Unicode 15.1"},
    {"look\u206Bout.net", "U+206B is ignored since Unicode 15.1"},
    {"\u04C0.com", "U+04C0 maps to U+04CF since Unicode 16.0"},
    {"\U0002F868.com", "U+2F868 maps to U+36FC since Unicode 16.0"},
    {"\u2183.com", "U+2183 maps to U+2184 since Unicode 16.0"},
    {"\u1E9E.com", "U+1E9E maps to U+00DF (not \"ss\") since Unicode 15.1"},
    {"\u1E9E.foo.com", "U+1E9E maps to U+00DF (not \"ss\") since Unicode 15.1"},
};

TEST(UrlConformance, ToAscii) {
    auto data = testing::load_wpt("toascii.json");
    ASSERT_TRUE(data) << "conformance data not found in " TOLVANE_TESTDATA_DIR "/wpt/";
    int total = 0, passed = 0, known = 0;
    for (const auto& c : *data) {
        if (!c.is_object()) continue;
        ++total;
        const std::string input = c["input"];
        bool ok = true;
        std::string detail;
        // Each host is tried behind both https and http with a "/x" path, and a case passes only
        // if both schemes agree with the expectation. A null output means the host must be
        // refused.
        for (const char* scheme : {"https://", "http://"}) {
            auto url = parse_url(scheme + input + "/x");
            if (c["output"].is_null()) {
                if (url) {
                    ok = false;
                    detail = "parsed as host " + url->host.value_or("<none>");
                }
            } else if (!url) {
                ok = false;
                detail = "failed to parse";
            } else {
                const std::string want = c["output"];
                // The host must equal the output exactly, no port may appear and the path must
                // still be "/x". A ":" or "/" in the input that the parser took out of the host
                // therefore fails the case.
                if (url->host != want || url->port || serialize_path(*url) != "/x") {
                    ok = false;
                    detail = "host " + url->host.value_or("<none>") + " (want " + want + ")";
                }
            }
        }
        // A listed input that fails is counted as known and printed with its reason, without
        // failing the test. A listed input that passes is printed too, flagging an entry that no
        // longer differs.
        const auto difference = kIcuDataDifferences.find(input);
        if (ok) {
            ++passed;
            if (difference != kIcuDataDifferences.end())
                std::printf("toascii.json: listed ICU difference now passes: %s\n",
                            c["input"].dump().c_str());
        } else if (difference != kIcuDataDifferences.end()) {
            ++known;
            std::printf("toascii.json: known ICU data difference %s: %s (%s)\n",
                        c["input"].dump().c_str(), detail.c_str(), difference->second.c_str());
        } else {
            ADD_FAILURE() << "toascii input " << c["input"].dump() << ": " << detail;
        }
    }
    std::printf("toascii.json: %d of %d cases pass, %d known ICU data differences\n", passed, total,
                known);
    // As above, the lower bound guards against a data file with too few cases.
    EXPECT_GT(total, 80);
}

}  // namespace
}  // namespace tolvane
