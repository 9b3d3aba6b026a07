/*
 * Parses a semantic version by peeling off build metadata after the first '+', then a pre-release
 * after the first '-', then splitting the rest into three numbers at its first two dots.
 */
#include "config/semver.h"

#include <limits>

namespace tolvane {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

Result<uint64_t> number(std::string_view s) {
    // Zero alone is allowed but "01" is not; an empty part, as in "1..2", fails here.
    if (s.empty() || (s.size() > 1 && s[0] == '0')) return error("invalid version number");
    uint64_t n = 0;
    for (char c : s) {
        if (!is_digit(c)) return error("invalid version number");
        // Rejects a digit before n * 10 + digit could pass the uint64_t maximum, so the
        // multiplication never wraps.
        if (n > (std::numeric_limits<uint64_t>::max() - (c - '0')) / 10) {
            return error("version number too large");
        }
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

bool valid_identifiers(std::string_view s) {
    if (s.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        // Each dot-separated part must be non-empty, so "rc..1", a leading dot or a trailing dot
        // fails.
        std::string_view part = s.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty()) return false;
        for (char c : part) {
            bool ok = is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!ok) return false;
        }
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
    SemVer v;
    std::string_view core = text;
    if (size_t plus = core.find('+'); plus != std::string_view::npos) {
        v.build = std::string(core.substr(plus + 1));
        if (!valid_identifiers(v.build)) return error("invalid build metadata");
        core = core.substr(0, plus);
    }
    if (size_t dash = core.find('-'); dash != std::string_view::npos) {
        v.pre = std::string(core.substr(dash + 1));
        if (!valid_identifiers(v.pre)) return error("invalid pre-release");
        core = core.substr(0, dash);
    }
    size_t first = core.find('.');
    size_t second = first == std::string_view::npos ? first : core.find('.', first + 1);
    if (second == std::string_view::npos) return error("a version has three numbers");
    auto major = number(core.substr(0, first));
    auto minor = number(core.substr(first + 1, second - first - 1));
    auto patch = number(core.substr(second + 1));
    // All three parts are parsed before any error is returned, and the major number's error is
    // reported first.
    if (!major) return std::move(major).take_error();
    if (!minor) return std::move(minor).take_error();
    if (!patch) return std::move(patch).take_error();
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

}  // namespace tolvane
