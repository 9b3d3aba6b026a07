/*
 * Loads and saves reminders.json in the app data folder. A missing file loads as the default
 * record; a failed read or bad content is an error. Saves write the whole Data through a temporary
 * file and make it the record in memory only once the file was replaced.
 */
#include "reminders/store.h"

#include <algorithm>

#include "files/file_io.h"
#include "files/save_result.h"
#include "reminders/detail/store.h"
#include "reminders/saturating.h"

namespace tolvane::reminders {
namespace {

constexpr const char* kRemindersFile = "reminders.json";
constexpr uint64_t kFiredRetentionMs = 86'400'000;
constexpr files::SaveCodes kSaveCodes{"reminders_path", "reminders_unwritable",
                                      "reminders_invalid"};

}  // namespace

namespace detail {

SaveResult save_reminders_with(Reminders& reminders, Data data,
                               const files::ReplaceOptions& options) {
    return files::save_record(
        reminders.path, reminders.data, std::move(data),
        [](std::string& buffer, const Data& record) {
            write_reminders_data(buffer, record);
            return true;
        },
        kSaveCodes, options);
}

}  // namespace detail

Result<Reminders> load_reminders(const std::string& app_data_dir) {
    Reminders reminders;
    reminders.path = files::join_path(app_data_dir, kRemindersFile);
    files::ReadOutcome read = files::read_whole_file(reminders.path);
    // A missing file falls through and leaves the default record: no user, disabled, no jobs.
    if (read.status == files::ReadStatus::Failed) return error("reminders_unreadable");
    if (read.status == files::ReadStatus::Ok) {
        auto parsed = parse_reminders_data(read.bytes);
        if (!parsed) return error("reminders_invalid");
        reminders.data = std::move(parsed).value();
    }
    return reminders;
}

Status save_reminders(Reminders& reminders, Data data) {
    // Only the status is returned; a save whose folder flush failed has already changed memory yet
    // reports "reminders_unwritable".
    return detail::save_reminders_with(reminders, std::move(data), files::ReplaceOptions{}).status;
}

void prune_fired(std::vector<FiredEntry>& fired, uint64_t now) {
    std::erase_if(fired, [now](const FiredEntry& e) {
        // Example: an entry fired at 1000 goes once now reaches 86,401,000. Saturating keeps a
        // fired time near the maximum from wrapping to a small sum and being dropped early.
        return saturating_add(e.fired_at, kFiredRetentionMs) <= now;
    });
}

}  // namespace tolvane::reminders
