// Desktop sign-in and billing: command bodies and the opened-link handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/shell.h"

namespace tolvane::auth {

Result<std::string> start_desktop_auth(shell::App& app, const std::string& provider,
                                       const std::string& challenge);
Result<std::string> desktop_auth_available();
Result<std::string> open_billing(shell::App& app, const std::string& url);

// One "deep-link://new-url" delivery: payload is the JSON list of opened URLs.
void handle_auth_link(shell::App& app, const std::string& payload_json);

// Milliseconds of a clock that never goes back (steady by default; tests give their own).
using SteadyClock = std::function<uint64_t()>;

// How long a sign-in code from the launch's own links waits for the planner page.
inline constexpr uint64_t kLaunchCodeLifetimeMs = 10 * 60 * 1000;

// The listener start-up subscribes to "deep-link://new-url": every delivery goes to
// handle_auth_link on this application. The links this process was launched with reach it
// before the planner page listens; so when the page does not listen to "desktop-auth-code"
// yet, the last code among them is kept in memory and handed to handle_auth_link's path
// once, when the page starts listening, unless it is older than kLaunchCodeLifetimeMs or a
// later sign-in link came first.
std::function<void(const shell::AppEvent&)> call_auth_link_handler(shell::App& app,
                                                                   SteadyClock clock = {});

}  // namespace tolvane::auth
