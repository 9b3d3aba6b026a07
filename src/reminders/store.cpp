#include "reminders/store.h"

#include <algorithm>

#include "reminders/saturating.h"
#include "reminders/store_detail.h"
#include "store/file_io.h"

namespace tolvane::reminders {
namespace {

constexpr const char* kRemindersFile = "reminders.json";
constexpr uint64_t kFiredRetentionMs = 86'400'000;

}  // namespace

namespace detail {

SaveResult save_reminders_with(Reminders& reminders, Data data,
                               const store::ReplaceOptions& options) {
    SaveResult out;
    out.replaced = store::replace_file(
        reminders.path,
        [&data](std::string& buffer) {
            write_reminders_data(buffer, data);
            return true;
        },
        options);
    switch (out.replaced) {
        case store::ReplaceResult::Durable:
            reminders.data = std::move(data);
            break;
        case store::ReplaceResult::NotDurable:
            // The file holds the new record already; memory follows it, the caller hears
            // that it is not known to be safe.
            reminders.data = std::move(data);
            out.status = error("reminders_unwritable");
            break;
        case store::ReplaceResult::NoParent:
            out.status = error("reminders_path");
            break;
        case store::ReplaceResult::Unserialisable:
            out.status = error("reminders_invalid");
            break;
        case store::ReplaceResult::Failed:
            out.status = error("reminders_unwritable");
            break;
    }
    return out;
}

}  // namespace detail

Result<Reminders> load_reminders(const std::string& app_data_dir) {
    Reminders reminders;
    reminders.path = store::join_path(app_data_dir, kRemindersFile);
    store::ReadOutcome read = store::read_whole_file(reminders.path);
    if (read.status == store::ReadStatus::Failed) return error("reminders_unreadable");
    if (read.status == store::ReadStatus::Ok) {
        auto parsed = parse_reminders_data(read.bytes);
        if (!parsed) return error("reminders_invalid");
        reminders.data = std::move(parsed).value();
    }
    return reminders;
}

Status save_reminders(Reminders& reminders, Data data) {
    return detail::save_reminders_with(reminders, std::move(data), store::ReplaceOptions{}).status;
}

void prune_fired(std::vector<FiredEntry>& fired, uint64_t now) {
    std::erase_if(fired, [now](const FiredEntry& e) {
        return saturating_add(e.fired_at, kFiredRetentionMs) <= now;
    });
}

}  // namespace tolvane::reminders
