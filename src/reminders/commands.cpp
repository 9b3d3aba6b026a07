/*
 * Implements the three reminder commands over two guarded states, the reminders store and the
 * account store. Each checks that `user_id` is the signed-in account, then, holding the Reminders
 * lock, builds a new Data and saves it with save_reminders, answering "null" on success or an
 * error code. The record on file is kept as the base only when it belongs to the same user. Status
 * and enable take and release the Store lock before taking Reminders; sync holds Reminders and
 * takes Store inside it, so Store is never held while waiting for Reminders.
 */
#include "reminders/commands.h"

#include "reminders/saturating.h"
#include "support/clock.h"

namespace tolvane::reminders {
namespace {

constexpr size_t kMaxJobs = 1000;
constexpr uint64_t kScheduleLifetimeLimitMs = 691'200'000;  // 8 days
constexpr size_t kMaxJobIdBytes = 128;
constexpr size_t kMaxFingerprintBytes = 256;

const char* const kNull = "null";

// Takes and releases the Store lock: Store is never held while Reminders is taken.
Result<bool> signed_in(StoreState& store, const std::string& user_id) {
    auto lock = store.lock();
    if (!lock) return error("reminders_busy");
    return store::account_matches_user((*lock)->data, user_id, now_ms());
}

// Rejects an expiry more than 8 days past now; the saturating add keeps a clock near the 64-bit
// maximum from wrapping and rejecting every expiry. An empty job list passes, an empty job id does
// not.
bool within_limits(uint64_t expires_at, const std::vector<Job>& jobs) {
    if (jobs.size() > kMaxJobs) return false;
    if (expires_at > saturating_add(now_ms(), kScheduleLifetimeLimitMs)) return false;
    for (const Job& job : jobs) {
        if (job.id.empty() || job.id.size() > kMaxJobIdBytes) return false;
        if (job.fingerprint.size() > kMaxFingerprintBytes) return false;
    }
    return true;
}

// A failed save passes its own error code on; a successful one answers the JSON text null.
Result<std::string> null_or(Status status) {
    if (!status) return std::move(status).take_error();
    return std::string(kNull);
}

}  // namespace

Result<std::string> native_reminder_status(RemindersState& state, StoreState& store,
                                           const std::string& user_id) {
    auto account = signed_in(store, user_id);
    if (!account) return std::move(account).take_error();
    if (!*account) return error("reminders_account");
    auto lock = state.lock();
    if (!lock) return error("reminders_busy");
    const Data& data = (*lock)->data;
    // A record left by another user reads as off, even when its enabled flag is set.
    const bool on = data.user_id && *data.user_id == user_id && data.enabled;
    return std::string(on ? "true" : "false");
}

Result<std::string> sync_native_reminders(RemindersState& state, StoreState& store,
                                          const std::optional<std::string>& user_id,
                                          uint64_t expires_at, const std::string& locale,
                                          std::vector<Job> jobs) {
    auto lock = state.lock();
    if (!lock) return error("reminders_busy");
    Reminders& reminders = **lock;
    // No user: the record is reset to defaults (no user, disabled, no jobs) without any account
    // check.
    if (!user_id) return null_or(save_reminders(reminders, Data{}));

    {
        // Reminders before Store: the one place both are held.
        auto store_lock = store.lock();
        if (!store_lock) return error("reminders_busy");
        if (!store::account_matches_user((*store_lock)->data, *user_id, now_ms())) {
            return error("reminders_account");
        }
    }
    if (!within_limits(expires_at, jobs)) return error("reminders_invalid");

    const Data& stored = reminders.data;
    // The same user's enabled flag and fired log carry over; for a different user the record
    // starts from defaults, so the flag is false until set_native_reminder_enabled turns it on.
    Data base = stored.user_id && *stored.user_id == *user_id ? stored : Data{};
    base.user_id = *user_id;
    base.expires_at = expires_at;
    base.locale = locale;
    base.jobs = std::move(jobs);
    // Only fired entries from the last 24 h are kept; the reminder pass skips a due job whose key
    // is still in this log.
    prune_fired(base.fired, now_ms());
    return null_or(save_reminders(reminders, std::move(base)));
}

Result<std::string> set_native_reminder_enabled(RemindersState& state, StoreState& store,
                                                const std::string& user_id, bool enabled) {
    auto account = signed_in(store, user_id);
    if (!account) return std::move(account).take_error();
    if (!*account) return error("reminders_account");
    auto lock = state.lock();
    if (!lock) return error("reminders_busy");
    Reminders& reminders = **lock;
    const Data& stored = reminders.data;
    // Enabling for a new user leaves no jobs and an expiry of 0, so passes post nothing until a
    // sync supplies both.
    Data base = stored.user_id && *stored.user_id == user_id ? stored : Data{};
    base.user_id = user_id;
    base.enabled = enabled;
    return null_or(save_reminders(reminders, std::move(base)));
}

}  // namespace tolvane::reminders
