// The page-side scripts of the bridge, as templates compiled into the program.
#pragma once

namespace tolvane::shell {

// Defines window.__TOLVANE_BRIDGE__. Placeholders: __TOLVANE_KEY__, __TOLVANE_LABEL__ and
// __TOLVANE_HANDLER__, each replaced by a JSON string.
extern const char* const kBridgeScript;
// Replaces the standard Notification interface with one that goes through the
// notification service's commands; "__TEMPLATE_windows__" is the switch for one other
// operating system.
extern const char* const kNotificationScript;
// Turns clicks on links meant for a new window into "plugin:opener|open_url" calls.
extern const char* const kOpenerScript;

}  // namespace tolvane::shell
