// Canonical forms of literal pattern parts, as the URL parser would produce them on a
// dummy "https://dummy.invalid/" URL.
#include "support/url/host.h"
#include "support/url/parser_override.h"
#include "support/url/percent_encode.h"
#include "support/url/url.h"
#include "support/url/url_pattern_compile.h"

namespace tolvane::url_pattern_detail {
namespace {

using namespace url_detail;

// Each code point of the decoded value is percent-encoded with the given set.
std::string encode_all(std::string_view value, EncodeSet set) {
    std::string out;
    for (char32_t c : decode_utf8(value)) append_encoded(out, c, set);
    return out;
}

// The URL parser drops tabs and newlines before it runs; the setters of user name and
// password do not.
std::string without_tabs_and_newlines(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

// The empty protocol is accepted. Otherwise the value must start with a letter and contain only
// letters, digits, '+', '-' and '.'; it is lowered, so "HTTP+X" gives "http+x".
Result<std::string> canonicalize_protocol(std::string_view raw) {
    const std::string value = without_tabs_and_newlines(raw);
    if (value.empty()) return std::string();
    if (!is_ascii_alpha(value[0])) return error("invalid protocol in pattern");
    std::string out;
    for (char c : value) {
        if (!(is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.'))
            return error("invalid protocol in pattern");
        out += ascii_lower(c);
    }
    return out;
}

Result<std::string> canonicalize_userinfo(std::string_view value) {
    return encode_all(value, EncodeSet::userinfo);
}

Result<std::string> canonicalize_hostname(std::string_view raw) {
    const std::string stripped = without_tabs_and_newlines(raw);
    const std::string_view value = stripped;
    if (value.empty()) return std::string();
    // The hostname state stops at the first delimiter; a ":" there is an error.
    const size_t end = value.find_first_of("/?#\\");
    // Text from the first delimiter on is ignored, so "example.com/x" canonicalises as
    // "example.com".
    const std::string_view host = value.substr(0, end);
    bool in_brackets = false;
    for (char c : host) {
        if (c == '[') in_brackets = true;
        if (c == ']') in_brackets = false;
        // A ':' outside brackets, as in "a:8080", fails.
        if (c == ':' && !in_brackets) return error("invalid hostname in pattern");
    }
    if (host.empty()) return error("invalid hostname in pattern");
    auto parsed = parse_host(host, false);
    if (!parsed) return error("invalid hostname in pattern");
    return std::move(*parsed);
}

// Only hex digits, brackets and colons are allowed, lowered. The address itself is not checked.
Result<std::string> canonicalize_ipv6_hostname(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (!(is_ascii_hex(c) || c == '[' || c == ']' || c == ':'))
            return error("invalid IPv6 hostname in pattern");
        out += ascii_lower(c);
    }
    return out;
}

// The empty port stays empty. Trailing non-digits are ignored, so "8080x" gives "8080". A leading
// non-digit fails, as does a value over 65535.
Result<std::string> canonicalize_port_for(std::string_view raw, std::string_view protocol) {
    if (raw.empty()) return std::string();
    // Like the port state with a state override: the leading digits are the port.
    const std::string value = without_tabs_and_newlines(raw);
    uint32_t port = 0;
    size_t digits = 0;
    for (; digits < value.size() && is_ascii_digit(value[digits]); ++digits) {
        port = port * 10 + uint32_t(value[digits] - '0');
        if (port > 65535) return error("invalid port in pattern");
    }
    if (digits == 0) return error("invalid port in pattern");
    // Only when a protocol is given is its default port emptied. canonicalize_port passes none, so
    // "443" stays "443".
    if (!protocol.empty() && default_port(protocol) == port) return std::string();
    return std::to_string(port);
}

Result<std::string> canonicalize_port(std::string_view value) {
    return canonicalize_port_for(value, "");
}

Result<std::string> canonicalize_pathname(std::string_view value) {
    if (value.empty()) return std::string();
    const bool leading_slash = value[0] == '/';
    // A pathname without a leading slash is prefixed with "/-" so the parser sees a complete
    // absolute path; the two added characters are removed afterwards. For example "x/y" is parsed
    // as "/-x/y" and comes back as "x/y".
    std::string modified = leading_slash ? std::string(value) : "/-" + std::string(value);
    std::string path = canonical_special_path(modified);
    if (!leading_slash) path.erase(0, 2);
    return path;
}

Result<std::string> canonicalize_opaque_pathname(std::string_view value) {
    return encode_all(without_tabs_and_newlines(value), EncodeSet::c0_control);
}

Result<std::string> canonicalize_search(std::string_view value) {
    return encode_all(without_tabs_and_newlines(value), EncodeSet::special_query);
}

Result<std::string> canonicalize_hash(std::string_view value) {
    return encode_all(without_tabs_and_newlines(value), EncodeSet::fragment);
}

}  // namespace tolvane::url_pattern_detail
