// The real reminder loop on its own thread, with a fast sleep, while the main thread runs
// the commands that share its locks. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "capture/commands.h"
#include "reminders/commands.h"
#include "reminders/thread.h"
#include "testing/app_stores.h"

namespace tolvane::reminders {
namespace {

// Thrown by the fake sleep to end the otherwise endless loop; tests only.
struct StopLoop {};

TEST(ReminderLoopThreads, LoopRacesCommandsCleanly) {
    testing::AppWithStores env;
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    LoopClock clock{[] { return now_ms(); },
                    [&](unsigned seconds) {
                        EXPECT_EQ(seconds, 15u);
                        passes.fetch_add(1);
                        if (stop.load()) throw StopLoop{};
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }};
    std::thread loop([&] {
        try {
            run_reminder_loop(env.app, clock);
        } catch (const StopLoop&) {
        }
    });

    const uint64_t expires = now_ms() + 3'600'000;
    auto account = store::Account{"u", "Sam", "en", "UTC", expires, {}};
    constexpr int kRounds = 40;
    for (int i = 0; i < kRounds; ++i) {
        auto& store = *env.store;
        auto& state = *env.reminders;
        account.name = "Sam " + std::to_string(i % 2);  // a change every round
        ASSERT_TRUE(capture::set_capture_account(env.app, store, account));
        ASSERT_TRUE(set_native_reminder_enabled(state, store, "u", true));
        // A fresh fingerprint each round: one new due reminder per round.
        std::vector<Job> jobs = {{"j", now_ms() - 1000, "f" + std::to_string(i)}};
        ASSERT_TRUE(sync_native_reminders(state, store, std::string("u"), expires, "es", jobs));
        JsonValue task = {{"id", "t" + std::to_string(i)}, {"title", "Task"}};
        ASSERT_TRUE(capture::enqueue_capture(env.app, store, "u", task));
        ASSERT_TRUE(native_reminder_status(state, store, "u"));
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Let the loop catch up with the last schedule, then stop it.
    const int seen = passes.load();
    while (passes.load() < seen + 3) std::this_thread::yield();
    stop.store(true);
    loop.join();

    const auto posted = env.app.notifications();
    EXPECT_GE(posted.size(), 1u);
    EXPECT_LE(posted.size(), static_cast<size_t>(kRounds));  // never twice for one key
    for (const auto& n : posted) {
        EXPECT_EQ(n.title, "Tolvane");
        EXPECT_EQ(n.body, "Es hora de una tarea planificada.");
    }
    auto on_disk = load_reminders(env.app_dir);
    ASSERT_TRUE(on_disk);
    EXPECT_EQ(on_disk->data, env.reminders_data());
    EXPECT_EQ(env.capture_data().captures.size(), static_cast<size_t>(kRounds));
}

TEST(ReminderLoopThreads, StartedThreadRunsItsFirstPassAtOnce) {
    // Kept for the life of the process: the detached thread uses it until the end.
    static auto* env = new testing::AppWithStores();
    env->sign_in("u", std::numeric_limits<uint64_t>::max());
    Data d;
    d.user_id = "u";
    d.enabled = true;
    d.expires_at = std::numeric_limits<uint64_t>::max();
    d.jobs = {{"j", now_ms() - 1000, "f"}};
    env->set_reminders(d);
    start_reminder_thread(env->app);
    for (int i = 0; i < 5000 && env->app.notifications().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(env->app.notifications().size(), 1u);
}

}  // namespace
}  // namespace tolvane::reminders
