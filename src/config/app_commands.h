// The program's sixteen commands, by name. The permission manifest grants exactly these,
// and the router's command table must list the same names in the same order (it checks
// so at compile time), so the two cannot drift apart.
#pragma once

#include <string_view>

namespace tolvane {

inline constexpr std::string_view kAppCommands[] = {
    "capture_context",
    "enqueue_capture",
    "pending_captures",
    "acknowledge_captures",
    "set_capture_account",
    "hide_capture",
    "show_capture",
    "show_planner",
    "capture_shortcut",
    "set_capture_shortcut",
    "native_reminder_status",
    "sync_native_reminders",
    "set_native_reminder_enabled",
    "start_desktop_auth",
    "desktop_auth_available",
    "open_billing",
};

}  // namespace tolvane
