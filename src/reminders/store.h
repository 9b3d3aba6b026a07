// The reminders store in memory and its only writer; managed state Guarded<Reminders>.
#pragma once

#include <string>

#include "reminders/records.h"
#include "support/guarded.h"
#include "support/result.h"

namespace tolvane::reminders {

struct Reminders {
    std::string path;  // <app data folder>/reminders.json
    Data data;
};

// Errors: "reminders_unreadable", "reminders_invalid".
Result<Reminders> load_reminders(const std::string& app_data_dir);
// Errors: "reminders_path", "reminders_unwritable", "reminders_invalid".
Status save_reminders(Reminders& reminders, Data data);

// Removes the entries whose fired time + 24 h (saturating) is not later than now.
void prune_fired(std::vector<FiredEntry>& fired, uint64_t now);

}  // namespace tolvane::reminders
