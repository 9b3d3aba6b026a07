// Bodies of the capture commands. Each answers compact JSON text ("null" when there is no
// value) or an error code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "store/store.h"
#include "support/guarded.h"

namespace tolvane {
// Managed state: true while the stored capture shortcut is registered with the system.
struct ShortcutAvailability {
    bool available = false;
};
}  // namespace tolvane

namespace tolvane::capture {

using StoreState = Guarded<store::Store>;
using AvailabilityState = Guarded<ShortcutAvailability>;

Result<std::string> capture_context(StoreState& state);
Result<std::string> enqueue_capture(shell::App& app, StoreState& state, const std::string& user_id,
                                    const JsonValue& task);
Result<std::string> pending_captures(StoreState& state, const std::string& user_id);
Result<std::string> acknowledge_captures(StoreState& state, const std::string& user_id,
                                         const std::vector<std::string>& ids);
Result<std::string> set_capture_account(shell::App& app, StoreState& state,
                                        std::optional<store::Account> account);
Result<std::string> hide_capture(shell::App& app);
Result<std::string> show_capture(shell::App& app);
Result<std::string> show_planner(shell::App& app);

Result<std::string> capture_shortcut(StoreState& state, AvailabilityState& available);
Result<std::string> set_capture_shortcut(shell::App& app, StoreState& state,
                                         AvailabilityState& available, const std::string& shortcut);

// Start-up: registers the stored shortcut and ShortcutAvailability; "capture_busy".
Status register_capture_shortcut(shell::App& app);
// Every press of a registered shortcut shows the capture window.
void handle_capture_shortcut(shell::App& app, const shell::HotKey& key,
                             const shell::ShortcutEvent& event);

}  // namespace tolvane::capture
