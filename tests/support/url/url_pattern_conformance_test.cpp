// The cases of urlpatterntestdata.json that the supported subset covers: patterns made of
// literals, "*" and "\" escapes only, without base URLs or options.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/url/host.h"
#include "support/url/url.h"
#include "support/url/url_pattern.h"
#include "support/url/url_pattern_compile.h"
#include "wpt_data.h"

namespace tolvane {
namespace {

using nlohmann::json;
namespace pd = url_pattern_detail;

// Accepts characters that may start a group name. OR-ing with 0x20 folds ASCII upper case to lower
// before the letter test; "_", "$" and any byte of 0x80 or above are also accepted.
bool is_name_start(unsigned char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? true : c == '_' || c == '$' || c >= 0x80;
}

// Literals, "*" and escapes only. In a constructor string ":" and "?" are also separators,
// so only ":name" and "*?" count as group syntax there.
bool uses_only_supported_syntax(const std::string& text, bool constructor_string) {
    // An escaped character is skipped together with its backslash, so "\(" or "\*" counts as a
    // literal.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        // Parentheses, braces and "+" never belong to the subset: they form regular expressions,
        // groups or a modifier.
        if (c == '(' || c == ')' || c == '{' || c == '}' || c == '+') return false;
        if (c == ':' &&
            (!constructor_string || (i + 1 < text.size() && is_name_start(text[i + 1]))))
            return false;
        // In a component, every "?" is a modifier. In a constructor string only "*?" counts, since
        // a bare "?" there starts the search.
        if (c == '?' && (!constructor_string || (i > 0 && text[i - 1] == '*'))) return false;
        if (c == '*' && i > 0 && text[i - 1] == '*') return false;  // "**": a modifier
    }
    return true;
}

// Returns the init for a case whose single pattern argument stays inside the subset, or nullopt to
// skip the case. For a string pattern the returned init is empty and only marks the case as
// selected.
std::optional<UrlPatternInit> supported_pattern_init(const json& c) {
    const json& pattern = c["pattern"];
    // A second pattern argument is a base URL or options, which the subset leaves out.
    if (!pattern.is_array() || pattern.size() != 1) return std::nullopt;
    const json& p = pattern[0];
    if (p.is_string()) {
        if (!uses_only_supported_syntax(p, true)) return std::nullopt;
        return UrlPatternInit{};  // parsed by the test itself
    }
    if (!p.is_object()) return std::nullopt;
    UrlPatternInit init;
    for (const auto& [key, value] : p.items()) {
        if (!value.is_string()) return std::nullopt;
        std::string text = value;
        // A trailing ":" on the protocol is dropped only for the syntax check, so "https:" is not
        // taken for a named group. The field itself still receives the value exactly as given.
        if (key == "protocol" && !text.empty() && text.back() == ':') text.pop_back();
        if (!uses_only_supported_syntax(text, false)) return std::nullopt;
        std::optional<std::string>* field = key == "protocol"   ? &init.protocol
                                            : key == "username" ? &init.username
                                            : key == "password" ? &init.password
                                            : key == "hostname" ? &init.hostname
                                            : key == "port"     ? &init.port
                                            : key == "pathname" ? &init.pathname
                                            : key == "search"   ? &init.search
                                            : key == "hash"     ? &init.hash
                                                                : nullptr;
        if (!field) return std::nullopt;  // baseURL and the like
        *field = value.get<std::string>();
    }
    return init;
}

// A component dictionary given as match input, canonicalised as the standard does for
// "url" inputs; the pathname travels as an opaque path so that it is compared verbatim.
std::optional<Url> url_from_components(const json& input) {
    // A key missing from the input reads as empty text.
    auto get = [&](const char* key) { return input.value(key, std::string()); };
    std::string protocol = get("protocol");
    if (!protocol.empty() && protocol.back() == ':') protocol.pop_back();
    auto scheme = pd::canonicalize_protocol(protocol);
    if (!scheme) return std::nullopt;
    // An empty scheme counts as special, so its hostname and pathname go through the
    // special-scheme canonicalisers.
    const bool special = scheme->empty() || is_special_scheme(*scheme);
    Url url;
    url.scheme = *scheme;
    url.username = pd::canonicalize_userinfo(get("username")).value();
    url.password = pd::canonicalize_userinfo(get("password")).value();
    const std::string hostname = get("hostname");
    if (!hostname.empty()) {
        auto host =
            special ? pd::canonicalize_hostname(hostname) : url_detail::parse_host(hostname, true);
        if (!host) return std::nullopt;
        url.host = *host;
    }
    auto port = pd::canonicalize_port_for(get("port"), *scheme);
    if (!port) return std::nullopt;
    // An empty canonical port leaves url.port unset; otherwise the canonical digits are converted
    // to the stored port number.
    if (!port->empty()) url.port = uint16_t(std::stoi(*port));
    auto path = special ? pd::canonicalize_pathname(get("pathname"))
                        : pd::canonicalize_opaque_pathname(get("pathname"));
    url.has_opaque_path = true;
    url.opaque_path = *path;
    std::string search = get("search"), hash = get("hash");
    // A leading "?" or "#" is removed because the Url fields hold the query and fragment without
    // it.
    if (!search.empty() && search[0] == '?') search.erase(0, 1);
    if (!hash.empty() && hash[0] == '#') hash.erase(0, 1);
    url.query = pd::canonicalize_search(search).value();
    url.fragment = pd::canonicalize_hash(hash).value();
    return url;
}

TEST(UrlPatternConformance, SupportedSubset) {
    auto data = testing::load_wpt("urlpatterntestdata.json");
    ASSERT_TRUE(data) << "conformance data not found in " TOLVANE_TESTDATA_DIR "/wpt/";
    int total = 0, selected = 0, passed = 0;
    for (const auto& c : *data) {
        ++total;
        auto init = supported_pattern_init(c);
        if (!init) continue;
        // A case without an inputs key gets an empty array.
        const json& inputs = c.value("inputs", json::array());
        // Cases expecting a compile error need no inputs. Any other case is kept only with exactly
        // one input that carries no baseURL and an expected match that is not an error.
        const bool expect_error = c.contains("expected_obj") && c["expected_obj"] == "error";
        if (!expect_error) {
            if (inputs.size() != 1) continue;  // a base URL string as second input
            if (inputs[0].is_object() && inputs[0].contains("baseURL")) continue;
            if (!c.contains("expected_match") || c["expected_match"] == "error") continue;
        }
        ++selected;
        const json& p = c["pattern"][0];
        // Starts as an error, so a constructor string that fails to parse counts as not compiling.
        Result<UrlPattern> compiled = error("not parsed");
        if (p.is_string()) {
            auto parsed = parse_url_pattern_string(p.get<std::string>());
            // A string pattern goes through the constructor-string parser; the init from
            // supported_pattern_init is compiled only for dictionary patterns.
            if (parsed) compiled = compile_url_pattern(*parsed);
        } else {
            compiled = compile_url_pattern(*init);
        }
        std::string problem;
        if (expect_error) {
            if (compiled) problem = "compiled, but an error was expected";
        } else if (!compiled) {
            problem = "did not compile: " + compiled.error();
        } else {
            const json& in = inputs[0];
            std::optional<Url> url;
            if (in.is_string()) {
                auto parsed = parse_url(in.get<std::string>());
                if (parsed) url = std::move(*parsed);
            } else {
                // A dictionary input is built one component at a time. If that or the string parse
                // fails, url stays empty and the case counts as no match.
                url = url_from_components(in);
            }
            const bool matched = url && url_pattern_test(*compiled, *url);
            // The data gives a null expected_match when the input must not match; any other value
            // means a match.
            const bool want = !c["expected_match"].is_null();
            if (matched != want) problem = want ? "no match, want a match" : "matched";
        }
        if (problem.empty()) {
            ++passed;
        } else {
            ADD_FAILURE() << c.dump() << ": " << problem;
        }
    }
    std::printf("urlpatterntestdata.json: %d of %d selected cases pass (%d cases in all)\n", passed,
                selected, total);
    // The selection is exact: a change to the data or to the filter above that shrinks (or
    // grows) it shows here instead of passing quietly with fewer cases.
    EXPECT_EQ(total, 369);
    EXPECT_EQ(selected, 111);
}

}  // namespace
}  // namespace tolvane
