// WHATWG URL parsing and serialisation, origins, and application/x-www-form-urlencoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace tolvane {

// A parsed URL record; every component is held in its serialised (ASCII) form.
struct Url {
    std::string scheme;               // lower case, without ':'
    std::string username;             // percent-encoded
    std::string password;             // percent-encoded
    std::optional<std::string> host;  // serialised host: domain, "1.2.3.4", "[::1]", opaque, ""
    std::optional<uint16_t> port;     // none when absent or the scheme's default
    std::vector<std::string> path;    // path segments (non-opaque paths)
    std::string opaque_path;          // used when has_opaque_path
    bool has_opaque_path = false;
    std::optional<std::string> query;     // without '?'
    std::optional<std::string> fragment;  // without '#'
};

// Parses input against an optional base. The error text is "invalid URL" style wording.
Result<Url> parse_url(std::string_view input, const Url* base = nullptr);

std::string serialize_url(const Url& url, bool exclude_fragment = false);
std::string serialize_path(const Url& url);
bool is_special_scheme(std::string_view scheme);
std::optional<uint16_t> default_port(std::string_view scheme);

// ASCII serialisation of the URL's origin: "scheme://host[:port]" for http, https, ws,
// wss and ftp; the origin of the inner URL for blob: URLs; "null" for every other URL.
std::string origin_ascii(const Url& url);

// UTS #46 ToASCII with the URL Standard's flags (ICU). Fails for invalid domains.
Result<std::string> domain_to_ascii(std::string_view domain, bool be_strict = false);

// Percent-decoding as application/x-www-form-urlencoded does it: '+' to space, %XX to the
// byte, then invalid UTF-8 replaced by U+FFFD.
std::string form_urldecode(std::string_view text);

struct FormPair {
    std::string name;
    std::string value;
};
// The URL Standard's urlencoded parser: split at '&', skip empty pieces, split each at the
// first '=', decode both with form_urldecode.
std::vector<FormPair> parse_form_urlencoded(std::string_view query);

}  // namespace tolvane
