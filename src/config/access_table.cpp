/*
 * Decides whether a command call is permitted. access_allows looks the command key up in the
 * denial map, then in the allow map; within a key's grant list, a grant counts when its origin
 * test passes and its window or web-view patterns match. Labels are compared with a small
 * backtracking glob matcher.
 */
#include "config/access_table.h"

namespace tolvane {
namespace {

// Glob match: '*' any run of characters, '?' one character, everything else literal.
bool glob_match(std::string_view pattern, std::string_view text) {
    // star holds the position of the last '*' seen and resume the text position it stands for; on
    // a mismatch the star takes one more character and matching restarts after it. For "a*c"
    // against "abbc" the star takes "b" twice before 'c' matches.
    size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
    for (const std::string& pattern : patterns) {
        if (glob_match(pattern, label)) return true;
    }
    return false;
}

bool origin_accepted(const CommandGrant& grant, const CallOrigin& origin) {
    // Local and remote never mix: a local grant accepts only local calls, a remote grant only
    // remote calls whose URL parses and fits its pattern.
    if (grant.local || origin.local) return grant.local && origin.local;
    auto url = parse_url(origin.url);
    return url.ok() && url_pattern_test(grant.pattern, *url);
}

bool any_grant_matches(const std::map<std::string, std::vector<CommandGrant>>& grants,
                       std::string_view command_key, const CallOrigin& origin,
                       std::string_view window_label, std::string_view webview_label) {
    auto it = grants.find(std::string(command_key));
    if (it == grants.end()) return false;
    for (const CommandGrant& grant : it->second) {
        if (!origin_accepted(grant, origin)) continue;
        if (any_matches(grant.window_patterns, window_label) ||
            any_matches(grant.webview_patterns, webview_label)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool access_allows(const AccessTable& table, std::string_view command_key, const CallOrigin& origin,
                   std::string_view window_label, std::string_view webview_label) {
    // A matching denial wins over any grant.
    if (any_grant_matches(table.denied, command_key, origin, window_label, webview_label)) {
        return false;
    }
    return any_grant_matches(table.allowed, command_key, origin, window_label, webview_label);
}

}  // namespace tolvane
