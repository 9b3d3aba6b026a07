/*
 * Tests the three reminder commands (status, enable and sync) against an app whose capture Store
 * and reminders state live in memory and in a test folder. Each call takes both locks' state: the
 * Store supplies the signed-in account and its expiry, which decide reminders_account, and a
 * broken lock on either side turns into reminders_busy. Sync either replaces the whole schedule or
 * leaves both memory and the file untouched. The fixture's file() reads the reminders file back,
 * so tests can prove what was or was not written.
 */
#include "reminders/commands.h"

#include <gtest/gtest.h>

#include "testing/app_stores.h"
#include "testing/still_clock.h"

namespace tolvane::reminders {
namespace {

// Eight days of 86,400,000 ms each.
constexpr uint64_t kEightDays = 691'200'000;

struct RemindersCommands : ::testing::Test {
    testing::AppWithStores env;
    // These references are bound after env is built, since members initialise in declaration
    // order.
    RemindersState& state = *env.reminders;
    StoreState& store = *env.store;

    // Defaults give an empty schedule with expiry 0 and locale "en"; tests override only what they
    // check.
    Result<std::string> sync(std::optional<std::string> user, std::vector<Job> jobs = {},
                             uint64_t expires = 0, std::string locale = "en") {
        return sync_native_reminders(state, store, user, expires, locale, std::move(jobs));
    }
    // Returns nullopt when no reminders file exists, which tests use to show a failed call wrote
    // nothing.
    std::optional<std::string> file() { return testing::read_file(env.reminders_path()); }
};

// Builds n two-byte UTF-8 characters, so n characters take 2n bytes. For example, 43 gives 86
// bytes and 65 gives 130 bytes, which shows the id limit of 128 counts bytes, not characters.
std::string two_byte(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\xC3\xA9";  // é
    return s;
}

TEST_F(RemindersCommands, StatusTellsWhetherRemindersAreOnForThatUser) {
    // Without a signed-in account, status fails instead of answering false.
    EXPECT_EQ(native_reminder_status(state, store, "u").error(), "reminders_account");
    env.sign_in("u");
    // Signed in, but with no reminders record for the user, status reads as off.
    EXPECT_EQ(*native_reminder_status(state, store, "u"), "false");  // no user stored
    EXPECT_EQ(native_reminder_status(state, store, "v").error(), "reminders_account");

    Data d;
    d.user_id = "other";
    d.enabled = true;
    env.set_reminders(d);
    // A record that belongs to another user reads as off for "u".
    EXPECT_EQ(*native_reminder_status(state, store, "u"), "false");
    d.user_id = "u";
    d.expires_at = 1;  // long past: not consulted
    env.set_reminders(d);
    // Status checks only the record's user and switch; the record's own expiry plays no part here,
    // only the account's expiry at sign-in does.
    EXPECT_EQ(*native_reminder_status(state, store, "u"), "true");
    d.enabled = false;
    env.set_reminders(d);
    EXPECT_EQ(*native_reminder_status(state, store, "u"), "false");

    // The second argument is the account's expiry; now_ms() has already passed by the time of the
    // check.
    env.sign_in("u", now_ms());  // expired
    EXPECT_EQ(native_reminder_status(state, store, "u").error(), "reminders_account");
}

TEST_F(RemindersCommands, BrokenLocksAreBusy) {
    env.sign_in("u");
    {
        testing::AppWithStores broken_store;
        broken_store.sign_in("u");
        // Marking the Store lock broken makes every call that needs the account answer busy.
        broken_store.store->mark_broken();
        auto& rs = *broken_store.reminders;
        auto& ss = *broken_store.store;
        EXPECT_EQ(native_reminder_status(rs, ss, "u").error(), "reminders_busy");
        EXPECT_EQ(set_native_reminder_enabled(rs, ss, "u", true).error(), "reminders_busy");
        EXPECT_EQ(sync_native_reminders(rs, ss, "u", 0, "en", {}).error(), "reminders_busy");
        // The null user needs no account and so no Store lock.
        EXPECT_TRUE(sync_native_reminders(rs, ss, std::nullopt, 0, "en", {}));
    }
    // A broken reminders lock makes even the null-user sync busy, and no file is written.
    state.mark_broken();
    EXPECT_EQ(native_reminder_status(state, store, "u").error(), "reminders_busy");
    EXPECT_EQ(set_native_reminder_enabled(state, store, "u", true).error(), "reminders_busy");
    EXPECT_EQ(sync(std::string("u")).error(), "reminders_busy");
    EXPECT_EQ(sync(std::nullopt).error(), "reminders_busy");
    EXPECT_FALSE(file());
}

TEST_F(RemindersCommands, SyncWithoutUserResetsToDefaultsWithoutAnAccount) {
    Data d;
    d.user_id = "u";
    d.enabled = true;
    d.fired = {{"j|f", now_ms()}};
    d.jobs = {{"j", 1, "f"}};
    env.set_reminders(d);
    // A null user discards the given jobs, expiry and locale and resets the record to the
    // defaults; the answer is the JSON text "null".
    ASSERT_EQ(*sync(std::nullopt, {{"x", 1, "y"}}, 99, "de"), "null");
    EXPECT_EQ(env.reminders_data(), Data{});
    // The file holds the default record written out in full, not an empty file.
    EXPECT_EQ(file(),
              R"({"userId":null,"enabled":false,"expiresAt":0,"locale":"","jobs":[],"fired":[]})");
}

TEST_F(RemindersCommands, SyncNeedsTheSignedInUser) {
    EXPECT_EQ(sync(std::string("u")).error(), "reminders_account");
    env.sign_in("u");
    EXPECT_EQ(sync(std::string("v")).error(), "reminders_account");
    env.sign_in("u", now_ms());
    // Sign-in with an expiry already reached counts as no account.
    EXPECT_EQ(sync(std::string("u")).error(), "reminders_account");
    EXPECT_FALSE(file());
}

TEST_F(RemindersCommands, SyncLimits) {
    env.sign_in("u");
    // Every case first restores this one-job schedule, so a refused case can prove the stored jobs
    // were left exactly as they were.
    const std::vector<Job> stored = {{"keep", 1, "f"}};
    ASSERT_TRUE(sync(std::string("u"), stored));
    struct Case {
        const char* name;
        std::vector<Job> jobs;
        bool ok;
    };
    // The limits are at most 1000 jobs, ids of 1 to 128 bytes, and fingerprints of up to 256
    // bytes, where empty is allowed. One bad job anywhere refuses the whole list.
    const Case cases[] = {
        {"1000 jobs", std::vector<Job>(1000, Job{"j", 1, "f"}), true},
        {"1001 jobs", std::vector<Job>(1001, Job{"j", 1, "f"}), false},
        {"empty list", {}, true},
        {"id of 128 bytes", {{std::string(128, 'a'), 1, ""}}, true},
        {"id of 129 bytes", {{std::string(129, 'a'), 1, ""}}, false},
        {"empty id", {{"", 1, ""}}, false},
        {"43 two-byte characters", {{two_byte(43), 1, ""}}, true},
        {"65 two-byte characters", {{two_byte(65), 1, ""}}, false},
        {"fingerprint of 256 bytes", {{"j", 1, std::string(256, 'f')}}, true},
        {"fingerprint of 257 bytes", {{"j", 1, std::string(257, 'f')}}, false},
        {"a later job breaks the limit", {{"j", 1, "f"}, {"", 2, "f"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sync(std::string("u"), stored));
        auto answer = sync(std::string("u"), c.jobs);
        if (c.ok) {
            ASSERT_TRUE(answer) << answer.error();
            EXPECT_EQ(env.reminders_data().jobs, c.jobs);
        } else {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error(), "reminders_invalid");
            EXPECT_EQ(env.reminders_data().jobs, stored);
        }
    }
}

TEST_F(RemindersCommands, SyncExpiryLimitIsEightDaysAhead) {
    env.sign_in("u");
    EXPECT_TRUE(sync(std::string("u"), {}, 0));
    EXPECT_TRUE(sync(std::string("u"), {}, now_ms() + kEightDays));
    // Expiries in the past are accepted; only the upper bound is checked.
    EXPECT_TRUE(sync(std::string("u"), {}, 1));  // in the past
    // One millisecond over, on a clock that stands still during the call.
    testing::StillClock still(now_ms());
    // The bound is inclusive: now plus eight days passes, one millisecond more is refused.
    auto answer = sync(std::string("u"), {}, still.now + kEightDays + 1);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "reminders_invalid");
    EXPECT_TRUE(sync(std::string("u"), {}, still.now + kEightDays));
}

TEST_F(RemindersCommands, SyncKeepsSwitchAndRecentFiredLogOfTheSameUser) {
    env.sign_in("u");
    constexpr uint64_t kDay = 86'400'000;
    const uint64_t now = now_ms();
    Data d;
    d.user_id = "u";
    d.enabled = true;
    // The entry a day and a second old is older than a day and is dropped by sync; the one a
    // second old stays.
    d.fired = {{"old|f", now - kDay - 1000}, {"new|f", now - 1000}};
    env.set_reminders(d);
    ASSERT_TRUE(sync(std::string("u"), {{"j", 7, "f"}}, 42, "de"));
    // The switch and user come from the stored record; sync replaces the expiry, locale and jobs
    // and prunes the fired log.
    Data expected = d;
    expected.expires_at = 42;
    expected.locale = "de";
    expected.jobs = {{"j", 7, "f"}};
    expected.fired = {{"new|f", now - 1000}};
    EXPECT_EQ(env.reminders_data(), expected);

    // Another user starts switched off with an empty log.
    env.sign_in("v");
    // For a new user, sync builds a fresh record: switched off, with an empty fired log, holding
    // only what this call supplied.
    ASSERT_TRUE(sync(std::string("v"), {{"k", 8, "g"}}, 43, "pl"));
    Data other;
    other.user_id = "v";
    other.expires_at = 43;
    other.locale = "pl";
    other.jobs = {{"k", 8, "g"}};
    EXPECT_EQ(env.reminders_data(), other);
}

TEST_F(RemindersCommands, EnableKeepsTheScheduleOfTheSameUserOnly) {
    env.sign_in("u");
    // Enabling for a user other than the signed-in one is refused before anything changes.
    EXPECT_EQ(set_native_reminder_enabled(state, store, "v", true).error(), "reminders_account");
    ASSERT_TRUE(sync(std::string("u"), {{"j", 7, "f"}}, 42, "de"));
    // For the same user, enabling keeps the jobs and locale that sync stored.
    ASSERT_EQ(*set_native_reminder_enabled(state, store, "u", true), "null");
    Data d = env.reminders_data();
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.jobs.size(), 1u);
    EXPECT_EQ(d.locale, "de");

    env.sign_in("v");
    ASSERT_TRUE(set_native_reminder_enabled(state, store, "v", true));
    Data fresh;
    fresh.user_id = "v";
    fresh.enabled = true;
    // For another user, enabling drops the old schedule and leaves a record with just the user and
    // the switch set.
    EXPECT_EQ(env.reminders_data(), fresh);
    EXPECT_EQ(*native_reminder_status(state, store, "v"), "true");
}

TEST_F(RemindersCommands, UnwritableFolderFailsChangesAndStatusAnswersFromMemory) {
    env.sign_in("u");
    ASSERT_TRUE(sync(std::string("u"), {{"j", 7, "f"}}, 42));
    ASSERT_TRUE(set_native_reminder_enabled(state, store, "u", true));
    const Data before = env.reminders_data();
    const auto before_file = file();
    // From here every save fails; each change must report reminders_unwritable and leave memory
    // and the file as they were.
    env.block_saves();
    EXPECT_EQ(sync(std::string("u"), {}, 1).error(), "reminders_unwritable");
    EXPECT_EQ(sync(std::nullopt).error(), "reminders_unwritable");
    EXPECT_EQ(set_native_reminder_enabled(state, store, "u", false).error(),
              "reminders_unwritable");
    EXPECT_EQ(env.reminders_data(), before);
    EXPECT_EQ(file(), before_file);
    // Status needs no save and answers from the unchanged in-memory record.
    EXPECT_EQ(*native_reminder_status(state, store, "u"), "true");
}

}  // namespace
}  // namespace tolvane::reminders
