// Bodies of the reminder commands; compact JSON text or an error code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reminders/store.h"
#include "store/store.h"
#include "support/guarded.h"

namespace tolvane::reminders {

using RemindersState = Guarded<Reminders>;
using StoreState = Guarded<store::Store>;

// Answers "true" or "false"; errors "reminders_busy" and "reminders_account".
Result<std::string> native_reminder_status(RemindersState& state, StoreState& store,
                                           const std::string& user_id);
// An absent user clears the stored record; otherwise the account and the limits are checked
// ("reminders_invalid") and "null" is the answer.
Result<std::string> sync_native_reminders(RemindersState& state, StoreState& store,
                                          const std::optional<std::string>& user_id,
                                          uint64_t expires_at, const std::string& locale,
                                          std::vector<Job> jobs);
// Changes only the flag of this user's record and answers "null".
Result<std::string> set_native_reminder_enabled(RemindersState& state, StoreState& store,
                                                const std::string& user_id, bool enabled);

}  // namespace tolvane::reminders
