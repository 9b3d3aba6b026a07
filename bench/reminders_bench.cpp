// One reminder pass over the largest schedule: 1000 jobs and a full day of fired entries
// (one every 15 seconds: 5760).
#include <benchmark/benchmark.h>

#include "reminders/detail/pass.h"
#include "testing/app_stores.h"

namespace tolvane {
namespace {

constexpr uint64_t kNow = 1'767'258'000'000;
constexpr size_t kJobs = 1000;
constexpr size_t kFired = 5760;

reminders::Data schedule(bool jobs_already_fired) {
    reminders::Data d;
    d.user_id = "u";
    d.enabled = true;
    d.expires_at = kNow + 3'600'000;
    d.locale = "de";
    for (size_t i = 0; i < kJobs; ++i) {
        d.jobs.push_back({"task-" + std::to_string(i), kNow - 60'000, "rev-" + std::to_string(i)});
    }
    for (size_t i = 0; i < kFired; ++i) {
        const bool job = jobs_already_fired && i < kJobs;
        d.fired.push_back({job ? reminders::job_key(d.jobs[i]) : "old-" + std::to_string(i) + "|r",
                           kNow - 15'000 * (kFired - i)});
    }
    return d;
}

// Every job is due but already fired: the key scan against the whole log, no write.
void BM_ReminderPassAllFired(benchmark::State& state) {
    testing::AppWithStores env;
    env.sign_in("u", kNow + 3'600'000);
    env.set_reminders(schedule(true));
    reminders::LoopClock clock{[] { return kNow; }, [](unsigned) {}};
    for (auto _ : state) {
        if (reminders::run_reminder_pass(env.app, clock) != 0) state.SkipWithError("fired");
    }
}
BENCHMARK(BM_ReminderPassAllFired)->Unit(benchmark::kMillisecond);

// Every job is due and new: the scan, pruning, 1000 new entries, one write without flush.
void BM_ReminderPassFiring1000(benchmark::State& state) {
    testing::AppWithStores env;
    env.sign_in("u", kNow + 3'600'000);
    const reminders::Data base = schedule(false);
    reminders::LoopClock clock{[] { return kNow; }, [](unsigned) {}};
    files::ReplaceOptions options;
    options.flush = false;
    for (auto _ : state) {
        state.PauseTiming();
        env.set_reminders(base);
        state.ResumeTiming();
        if (reminders::detail::run_reminder_pass_with(env.app, clock, options) != kJobs) {
            state.SkipWithError("not all fired");
        }
    }
}
BENCHMARK(BM_ReminderPassFiring1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane
