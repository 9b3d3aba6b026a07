/*
 * Compiles a UrlPatternInit into one glob per component and tests parsed URLs against those globs.
 * Missing components become "*". The protocol is compiled first: whether its pattern can match a
 * special scheme decides how the pathname is canonicalised and whether '/' acts as the wildcard
 * prefix there. Every other component then goes through compile_component with its own
 * canonicaliser, and the first failure is returned with the component's name in front. Testing
 * compares each glob with the matching text of the URL.
 */
#include "support/url/url_pattern.h"

#include "support/url/url_pattern_compile.h"

namespace tolvane {
namespace {

using namespace url_pattern_detail;

// An absent component matches anything; one leading '?' or '#' is dropped, so "?a=1" becomes
// "a=1".
std::string strip_prefix(const std::optional<std::string>& v, char c) {
    if (!v) return "*";
    if (!v->empty() && v->front() == c) return v->substr(1);
    return *v;
}

bool is_ipv6_pattern(std::string_view h) {
    return h.size() >= 2 && (h[0] == '[' || ((h[0] == '{' || h[0] == '\\') && h[1] == '['));
}

}  // namespace

Result<UrlPattern> compile_url_pattern(const UrlPatternInit& init) {
    std::string protocol = init.protocol.value_or("*");
    // Accepts "https:" as well as "https".
    if (!protocol.empty() && protocol.back() == ':') protocol.pop_back();
    std::string port = init.port.value_or("*");
    // A special scheme's default port becomes the empty pattern. The parser stores no port for
    // defaults, so "https" with "443" matches only URLs without a port.
    if (is_special_scheme(protocol) && default_port(protocol) &&
        port == std::to_string(*default_port(protocol)))
        port.clear();
    const std::string hostname = init.hostname.value_or("*");

    UrlPattern out;
    struct Step {
        std::string* target;
        std::string pattern;
        Canonicalizer canonicalize;
        char32_t prefix;
        const char* name;
    };
    auto compile = [](const Step& s) -> Status {
        auto glob = compile_component(s.pattern, s.canonicalize, s.prefix);
        if (!glob) return error(std::string(s.name) + ": " + glob.error());
        *s.target = std::move(*glob);
        return ok_status();
    };
    if (auto s = compile({&out.protocol, protocol, canonicalize_protocol, 0, "protocol"}); !s)
        return std::move(s).take_error();
    auto special = protocol_matches_special_scheme(protocol);
    if (!special) return std::move(special).take_error();
    const Step steps[] = {
        {&out.username, init.username.value_or("*"), canonicalize_userinfo, 0, "username"},
        {&out.password, init.password.value_or("*"), canonicalize_userinfo, 0, "password"},
        {&out.hostname, hostname,
         is_ipv6_pattern(hostname) ? canonicalize_ipv6_hostname : canonicalize_hostname, 0,
         "hostname"},
        {&out.port, port, canonicalize_port, 0, "port"},
        {&out.pathname, init.pathname.value_or("*"),
         *special ? canonicalize_pathname : canonicalize_opaque_pathname, *special ? U'/' : 0,
         "pathname"},
        {&out.search, strip_prefix(init.search, '?'), canonicalize_search, 0, "search"},
        {&out.hash, strip_prefix(init.hash, '#'), canonicalize_hash, 0, "hash"},
    };
    for (const auto& step : steps)
        if (auto s = compile(step); !s) return std::move(s).take_error();
    return out;
}

// An absent host, port, query or fragment is matched as the empty string. The path is matched in
// its serialised form.
bool url_pattern_test(const UrlPattern& p, const Url& url) {
    return glob_match(p.protocol, url.scheme) && glob_match(p.username, url.username) &&
           glob_match(p.password, url.password) && glob_match(p.hostname, url.host.value_or("")) &&
           glob_match(p.port, url.port ? std::to_string(*url.port) : "") &&
           glob_match(p.pathname, serialize_path(url)) &&
           glob_match(p.search, url.query.value_or("")) &&
           glob_match(p.hash, url.fragment.value_or(""));
}

}  // namespace tolvane
