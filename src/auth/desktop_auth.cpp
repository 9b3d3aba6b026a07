/*
 * Opens the browser at the planner's desktop sign-in start page after checking the provider
 * against a fixed list of three and the challenge as a 43-character token.
 */
#include <array>
#include <string_view>

#include "auth/commands.h"
#include "config/planner_origin.h"
#include "support/token.h"

namespace tolvane::auth {

namespace {

constexpr std::array<std::string_view, 3> kProviders{"google", "apple", "microsoft"};
constexpr size_t kChallengeLength = 43;

bool is_provider(std::string_view provider) {
    for (auto p : kProviders) {
        if (p == provider) return true;
    }
    return false;
}

}  // namespace

Result<std::string> start_desktop_auth(shell::App& app, const std::string& provider,
                                       const std::string& challenge) {
    // Both bad inputs share one error code, so a caller cannot tell which one was rejected.
    if (!is_provider(provider)) return error("auth_invalid");
    if (!is_valid_token(challenge, kChallengeLength, kChallengeLength)) {
        return error("auth_invalid");
    }
    // An unavailable planner origin passes its own error through unchanged.
    auto origin = planner_origin(app.context());
    if (!origin) return std::move(origin).take_error();

    // Both values are plain token characters by now, so they go in without escaping.
    const std::string start =
        *origin + "/api/desktop-auth/start?provider=" + provider + "&challenge=" + challenge;
    if (!app.open_url(start)) return error("browser_unavailable");
    return std::string("null");
}

// Answers "null" unconditionally.
Result<std::string> desktop_auth_available() {
    return std::string("null");
}

}  // namespace tolvane::auth
