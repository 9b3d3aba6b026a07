// Desktop sign-in and billing: command bodies and the opened-link handler.
#pragma once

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
// The listener start-up subscribes to "deep-link://new-url": every delivery goes to
// handle_auth_link on this application.
std::function<void(const std::string& payload_json)> call_auth_link_handler(shell::App& app);

}  // namespace tolvane::auth
