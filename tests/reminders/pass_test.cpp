// One reminder pass against a fixed clock.
#include "reminders/detail/pass.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "reminders/thread.h"
#include "testing/app_stores.h"

namespace tolvane::reminders {
namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
// 900,000 ms, that is 15 minutes: a job is due while at is no later than now and later than now
// minus this window.
constexpr uint64_t kWindow = 900'000;
constexpr uint64_t kDay = 86'400'000;
// A fixed instant, so due times and fired times in these tests are exact numbers.
constexpr uint64_t kNow = 1'767'258'000'000;

// Signed in as "u" until the end of time, reminders on for "u".
void arm(testing::AppWithStores& e, std::vector<Job> jobs, std::string locale = "en") {
    // An account expiry of the largest u64 never runs out during a test.
    e.sign_in("u", kMax);
    Data d;
    d.user_id = "u";
    d.enabled = true;
    d.expires_at = kMax;
    d.locale = std::move(locale);
    d.jobs = std::move(jobs);
    e.set_reminders(d);
}

// The clock reads now by reference, so a test moves time by changing the variable. The variable
// must outlive the clock. The sleep does nothing, since a single pass never sleeps here.
LoopClock fixed_clock(const uint64_t& now) {
    return LoopClock{[&now] { return now; }, [](unsigned) {}};
}

struct ReminderPass : ::testing::Test {
    testing::AppWithStores env;
    uint64_t now = kNow;
    // Declared after now, so the reference it captures is already set up.
    LoopClock clock = fixed_clock(now);

    void arm(std::vector<Job> jobs, std::string locale = "en") {
        reminders::arm(env, std::move(jobs), std::move(locale));
    }
    // Returns the number of notifications the pass showed.
    size_t pass() { return run_reminder_pass(env.app, clock); }
};

TEST(ReminderPassWindow, DueWindowIsClosedAtItsEnd) {
    struct Case {
        const char* name;
        uint64_t now;
        uint64_t at;
        bool due;
    };
    // Traced on the bounds: at kNow minus 899,999 is due and at kNow minus 900,000 is not. Near
    // the top of the range, now kMax-1 still makes kMax-10 due, and at time 0 a job at 0 is due,
    // so neither end of the window wraps around.
    const Case cases[] = {
        {"at now", kNow, kNow, true},
        {"window's last millisecond", kNow, kNow - kWindow + 1, true},
        {"window just closed", kNow, kNow - kWindow, false},
        {"one millisecond early", kNow, kNow + 1, false},
        {"window end saturates", kMax - 1, kMax - 10, true},
        {"at the epoch", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::AppWithStores e;
        arm(e, {{"j", c.at, "f"}});
        EXPECT_EQ(run_reminder_pass(e.app, fixed_clock(c.now)), c.due ? 1u : 0u);
        EXPECT_EQ(e.reminders_data().fired.size(), c.due ? 1u : 0u);
    }
}

TEST_F(ReminderPass, EachKeyFiresOnceAndIsRecordedBeforeItIsShown) {
    arm({{"a", kNow - 5, "f"},
         {"b", kNow - 6, "f"},
         {"a", kNow - 7, "f"},
         {"later", kNow + 60'000, "f"}},
        "de");
    EXPECT_EQ(pass(), 3u);  // two jobs share a key: both fire in the same pass
    const std::vector<shell::fake::Notification> expected(
        3, {"Tolvane", "Zeit für eine geplante Aufgabe."});
    EXPECT_EQ(env.app.notifications(), expected);
    // Keys are id|fingerprint, logged in job order, all stamped with the pass's now.
    const std::vector<FiredEntry> fired = {{"a|f", kNow}, {"b|f", kNow}, {"a|f", kNow}};
    EXPECT_EQ(env.reminders_data().fired, fired);

    auto on_disk = load_reminders(env.app_dir);
    ASSERT_TRUE(on_disk);
    // The fired log is on disk, not only in memory, by the time the notifications are counted.
    EXPECT_EQ(on_disk->data, env.reminders_data());

    now += 15'000;
    // Fifteen seconds on, the jobs are still inside the window, but their keys are logged, so
    // nothing fires again.
    EXPECT_EQ(pass(), 0u);
    // A new fingerprint counts as a new reminder.
    auto d = env.reminders_data();
    // jobs[1] is job "b"; its key becomes b|g, which is not in the log.
    d.jobs[1].fingerprint = "g";
    env.set_reminders(d);
    EXPECT_EQ(pass(), 1u);
}

TEST_F(ReminderPass, FiresOnlyWhenOnForTheSignedInUserAndUnexpired) {
    struct Case {
        const char* name;
        std::function<void(testing::AppWithStores&, Data&)> change;
        size_t posted;
    };
    // A pass fires only when the record's user equals the signed-in user, where both being empty
    // counts as equal, and the switch is on. Both the record's expiry and the account's expiry
    // must be later than now. A broken Store lock is read as nobody signed in.
    const Case cases[] = {
        {"all hold", [](auto&, Data&) {}, 1},
        {"switched off", [](auto&, Data& d) { d.enabled = false; }, 0},
        {"record of another user", [](auto&, Data& d) { d.user_id = "v"; }, 0},
        {"record expired", [](auto&, Data& d) { d.expires_at = kNow; }, 0},
        {"account expired", [](auto& e, Data&) { e.sign_in("u", kNow); }, 0},
        {"nobody signed in", [](auto& e, Data&) { e.store->lock().value()->data.account.reset(); },
         0},
        {"no user on either side",
         [](auto& e, Data& d) {
             e.store->lock().value()->data.account.reset();
             d.user_id.reset();
         },
         1},
        {"broken Store lock counts as nobody signed in",
         [](auto& e, Data&) { e.store->mark_broken(); }, 0},
        {"broken Store lock with a record of no user",
         [](auto& e, Data& d) {
             e.store->mark_broken();
             d.user_id.reset();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::AppWithStores e;
        reminders::arm(e, {{"j", kNow, "f"}});
        Data d = e.reminders_data();
        c.change(e, d);
        e.set_reminders(d);
        EXPECT_EQ(run_reminder_pass(e.app, clock), c.posted);
        EXPECT_EQ(e.app.notifications().size(), c.posted);
        // A pass that fires nothing leaves the file unwritten.
        EXPECT_EQ(testing::exists(e.reminders_path()), c.posted > 0);  // idle passes write nothing
    }
}

TEST_F(ReminderPass, BrokenRemindersLockDoesNothing) {
    arm({{"j", kNow, "f"}});
    // With the reminders lock broken the pass can read nothing, so it shows nothing and records
    // nothing.
    env.reminders->mark_broken();
    EXPECT_EQ(pass(), 0u);
    EXPECT_TRUE(env.app.notifications().empty());
}

TEST_F(ReminderPass, FailedSaveShowsNothingAndRetriesWhileStillDue) {
    arm({{"j", kNow, "f"}});
    env.block_saves();
    // When the save fails, nothing is shown and the fired entry is not kept in memory, so the job
    // stays unfired.
    EXPECT_EQ(pass(), 0u);
    EXPECT_TRUE(env.app.notifications().empty());
    EXPECT_TRUE(env.reminders_data().fired.empty());
    env.unblock_saves();
    now += 15'000;
    // The retry 15 seconds later is still inside the window and logs the new now.
    EXPECT_EQ(pass(), 1u);
    EXPECT_EQ(env.reminders_data().fired, (std::vector<FiredEntry>{{"j|f", now}}));
}

// The file holds the fired entry even though its folder could not be flushed; not showing
// it then would lose the reminder for good, since memory says it fired.
TEST_F(ReminderPass, ReplacedButUnflushedFolderStillShows) {
    arm({{"j", kNow, "f"}});
    files::ReplaceOptions options;
    // The folder flush always fails with EIO, after the file itself has been replaced.
    options.sync_folder = [](int) {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(detail::run_reminder_pass_with(env.app, clock, options), 1u);
    EXPECT_EQ(env.app.notifications().size(), 1u);
}

TEST_F(ReminderPass, FiringPassPrunesEntriesOlderThanADay) {
    arm({{"j", kNow, "f"}});
    auto d = env.reminders_data();
    // An entry exactly one day old is pruned, and one a millisecond younger is kept. New entries
    // are appended after the kept ones.
    d.fired = {{"gone|f", kNow - kDay}, {"kept|f", kNow - kDay + 1}};
    env.set_reminders(d);
    EXPECT_EQ(pass(), 1u);
    const std::vector<FiredEntry> fired = {{"kept|f", kNow - kDay + 1}, {"j|f", kNow}};
    EXPECT_EQ(env.reminders_data().fired, fired);
}

TEST_F(ReminderPass, FiredLogSurvivesARestart) {
    arm({{"j", kNow, "f"}});
    EXPECT_EQ(pass(), 1u);
    auto reloaded = load_reminders(env.app_dir);
    ASSERT_TRUE(reloaded);
    // Memory is replaced by what was read back from disk, as after a restart.
    env.set_reminders(reloaded->data);
    now += 60'000;
    // A minute later the job is still in the window, but the reloaded log already holds its key.
    EXPECT_EQ(pass(), 0u);
}

TEST(ReminderBody, ChosenByExactLocaleBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"pl", "Czas na zaplanowane zadanie."},      {"de", "Zeit für eine geplante Aufgabe."},
        {"es", "Es hora de una tarea planificada."}, {"en", "It's time for a planned task."},
        {"DE", "It's time for a planned task."},     {"de-DE", "It's time for a planned task."},
        {"de_DE", "It's time for a planned task."},  {"pl-PL", "It's time for a planned task."},
        {"", "It's time for a planned task."},
    };
    // Only the exact strings "pl", "de", "es" and "en" select a language. Other casing, regional
    // tags and the empty string fall back to English.
    for (const auto& [locale, body] : cases) EXPECT_STREQ(reminder_body(locale), body) << locale;
}

}  // namespace
}  // namespace tolvane::reminders
