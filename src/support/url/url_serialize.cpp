// URL serialisation, special schemes and origins.
#include <array>
#include <utility>

#include "support/url/url.h"

namespace tolvane {
namespace {

// The special schemes with their default ports. "file" is special but has no default port, so
// default_port() skips it.
constexpr std::array<std::pair<std::string_view, uint16_t>, 6> kSpecial{{
    {"ftp", 21},
    {"file", 0},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

}  // namespace

bool is_special_scheme(std::string_view scheme) {
    for (const auto& [name, port] : kSpecial)
        if (name == scheme) return true;
    return false;
}

// For example, "https" gives 443, while "file" and any non-special scheme give no port.
std::optional<uint16_t> default_port(std::string_view scheme) {
    for (const auto& [name, port] : kSpecial)
        if (name == scheme && name != "file") return port;
    return std::nullopt;
}

std::string serialize_path(const Url& url) {
    // An opaque path is returned as is. Otherwise each segment gets a leading '/', so {"a", ""}
    // becomes "/a/" and an empty path becomes "".
    if (url.has_opaque_path) return url.opaque_path;
    std::string out;
    for (const auto& segment : url.path) {
        out += '/';
        out += segment;
    }
    return out;
}

std::string serialize_url(const Url& url, bool exclude_fragment) {
    std::string out = url.scheme;
    out += ':';
    // "//" and the authority are written only when there is a host. The "user:pass@" part appears
    // only when one of the two is non-empty, and ":" only with a non-empty password.
    if (url.host) {
        out += "//";
        if (!url.username.empty() || !url.password.empty()) {
            out += url.username;
            if (!url.password.empty()) {
                out += ':';
                out += url.password;
            }
            out += '@';
        }
        out += *url.host;
        if (url.port) {
            out += ':';
            out += std::to_string(*url.port);
        }
    } else if (!url.has_opaque_path && url.path.size() > 1 && url.path[0].empty()) {
        // Keeps "web+demo:/.//not-a-host/" from reading back with a host.
        out += "/.";
    }
    out += serialize_path(url);
    if (url.query) {
        out += '?';
        out += *url.query;
    }
    if (!exclude_fragment && url.fragment) {
        out += '#';
        out += *url.fragment;
    }
    return out;
}

std::string origin_ascii(const Url& url) {
    // A blob URL takes the origin of the URL written in its path when that URL is http or https,
    // and "null" otherwise.
    if (url.scheme == "blob") {
        auto inner = parse_url(serialize_path(url));
        if (inner && (inner->scheme == "http" || inner->scheme == "https"))
            return origin_ascii(*inner);
        return "null";
    }
    if (url.scheme == "http" || url.scheme == "https" || url.scheme == "ws" ||
        url.scheme == "wss" || url.scheme == "ftp") {
        std::string out = url.scheme + "://" + url.host.value_or("");
        if (url.port) out += ":" + std::to_string(*url.port);
        return out;
    }
    return "null";
}

}  // namespace tolvane
