// The page-side scripts of the bridge: shell/bridge/scripts/*.js, compiled into the program
// as they are and type-checked with the capture page's TypeScript at build time.
#pragma once

#include <string_view>

namespace tolvane::shell {

// Defines window.__TOLVANE_BRIDGE__. Placeholders: __TOLVANE_KEY__, __TOLVANE_LABEL__ and
// __TOLVANE_HANDLER__, each replaced by a JSON string.
std::string_view bridge_script();
// Replaces the standard Notification interface with one that goes through the
// notification service's commands; "__TEMPLATE_windows__" is the switch for one other
// operating system.
std::string_view notification_script();
// Turns clicks on links meant for a new window into "plugin:opener|open_url" calls.
std::string_view opener_script();

}  // namespace tolvane::shell
