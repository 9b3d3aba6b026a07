// One pass of the reminder thread: who is signed in, which jobs are due, record them as
// fired, then post them.
#include "reminders/detail/pass.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "reminders/detail/store.h"
#include "reminders/saturating.h"
#include "reminders/store.h"
#include "reminders/thread.h"
#include "store/store.h"

namespace tolvane::reminders {
namespace {

constexpr uint64_t kDueWindowMs = 900'000;  // 15 minutes
constexpr const char* kTitle = "Tolvane";

bool is_due(const Job& job, uint64_t now) {
    return job.at <= now && now < saturating_add(job.at, kDueWindowMs);
}

bool already_fired(const std::vector<FiredEntry>& fired, const std::string& key) {
    return std::any_of(fired.begin(), fired.end(),
                       [&](const FiredEntry& e) { return e.job_key == key; });
}

// The next due, unfired job from `cursor` on; the cursor moves past it.
std::optional<Job> find_due_job(std::vector<Job>::const_iterator& cursor,
                                std::vector<Job>::const_iterator end, uint64_t now,
                                const std::vector<FiredEntry>& fired) {
    for (; cursor != end; ++cursor) {
        if (is_due(*cursor, now) && !already_fired(fired, job_key(*cursor))) {
            return *cursor++;
        }
    }
    return std::nullopt;
}

std::optional<std::string> signed_in_account(shell::App& app, const LoopClock& clock) {
    auto& store = app.state().get<Guarded<store::Store>>();
    auto lock = store.lock();
    if (!lock) return std::nullopt;  // as if nobody were signed in
    const auto& account = (*lock)->data.account;
    if (account && account->expires_at > clock.now()) return account->id;
    return std::nullopt;
}

}  // namespace

const char* reminder_body(std::string_view locale) {
    if (locale == "pl") return "Czas na zaplanowane zadanie.";
    if (locale == "de") return "Zeit für eine geplante Aufgabe.";
    if (locale == "es") return "Es hora de una tarea planificada.";
    return "It's time for a planned task.";
}

size_t run_reminder_pass(shell::App& app, const LoopClock& clock) {
    return detail::run_reminder_pass_with(app, clock, files::ReplaceOptions{});
}

size_t detail::run_reminder_pass_with(shell::App& app, const LoopClock& clock,
                                      const files::ReplaceOptions& options) {
    const std::optional<std::string> account = signed_in_account(app, clock);

    auto& state = app.state().get<Guarded<Reminders>>();
    auto lock = state.lock();
    if (!lock) return 0;
    Reminders& reminders = **lock;
    const uint64_t now = clock.now();
    const Data& stored = reminders.data;
    if (!stored.enabled || stored.user_id != account || now >= stored.expires_at) return 0;

    std::vector<Job> due;
    auto cursor = stored.jobs.cbegin();
    while (auto job = find_due_job(cursor, stored.jobs.cend(), now, stored.fired)) {
        due.push_back(std::move(*job));
    }
    if (due.empty()) return 0;

    Data copy = stored;
    prune_fired(copy.fired, now);
    for (const Job& job : due) copy.fired.push_back(FiredEntry{job_key(job), now});
    // Record before showing, so a reminder is never shown twice. A file that was replaced
    // but whose folder flush failed does hold the record, and memory now says fired: not
    // posting then would lose the reminder for good.
    auto saved = detail::save_reminders_with(reminders, std::move(copy), options);
    if (!saved.record_replaced()) return 0;

    const char* body = reminder_body(reminders.data.locale);
    for (size_t i = 0; i < due.size(); ++i) app.notify(kTitle, body);
    return due.size();
}

}  // namespace tolvane::reminders
