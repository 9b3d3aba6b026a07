/*
 * Tests the capture queue commands, which work on a StoreState saved to a file. Each command first
 * checks that the given user is the signed-in account and that it has not expired. It then
 * validates the input, changes the data under the store lock, saves, and sends an event only after
 * the save succeeds. A failed save leaves memory, file and events unchanged, a broken lock answers
 * capture_busy, and the queue holds at most 1000 entries. The show and hide commands drive the
 * capture and planner windows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "capture/commands.h"
#include "support/json/writer.h"
#include "testing/app_stores.h"
#include "testing/still_clock.h"

namespace tolvane::capture {
namespace {

using shell::fake::SentEvent;

// Eight days in milliseconds (8 × 86,400,000), the furthest ahead an account's expiry may be set.
constexpr uint64_t kEightDays = 691'200'000;

struct CaptureQueue : ::testing::Test {
    testing::AppWithStores env;
    // The store every command takes, shared with env, so its helpers read and sign in through the
    // same state.
    StoreState& state = *env.store;

    void SetUp() override {
        env.app.add_window("main");
        env.app.add_window("capture", false);
    }
    // A task object with done set to false; key order here does not matter, because pending output
    // sorts the keys.
    JsonValue task(const std::string& id, const std::string& title = "Call the bank") {
        return JsonValue{{"title", title}, {"id", id}, {"done", false}};
    }
    Result<std::string> enqueue(const std::string& user, const JsonValue& t) {
        return enqueue_capture(env.app, state, user, t);
    }
    std::vector<SentEvent> events() { return env.app.sent_events(); }
    // The file contents, or nullopt when nothing has been written, which lets a test tell a save
    // from no save.
    std::optional<std::string> file() { return testing::read_file(env.store_path()); }
    // Fills the queue directly, as earlier enqueues would have.
    void queue(size_t n, const std::string& user = "other") {
        auto lock = state.lock();
        for (size_t i = 0; i < n; ++i) {
            (*lock)->data.captures.push_back({user, task("q" + std::to_string(i))});
        }
    }
};

// capture-queued goes to the planner window and capture-account-changed to the capture window.
const SentEvent kQueued{"main", "capture-queued", "null"};
const SentEvent kAccountChanged{"capture", "capture-account-changed", "null"};

// Repeats é, two UTF-8 bytes each, so limits in bytes and in characters differ; for example, 64
// copies are 128 bytes.
std::string two_byte(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\xC3\xA9";
    return s;
}

TEST_F(CaptureQueue, ContextAnswersTheSignedInUnexpiredAccount) {
    EXPECT_EQ(*capture_context(state), "null");
    // An expiry equal to now counts as signed out; only a later expiry is signed in.
    env.sign_in("u", now_ms());  // expiresAt equal to now: signed out
    EXPECT_EQ(*capture_context(state), "null");
    const uint64_t expires = now_ms() + 60'000;
    env.sign_in("u", expires);
    // The context lists id, name, locale, timezone, expiresAt and lists in that order, taken from
    // the account that sign_in stored.
    EXPECT_EQ(*capture_context(state),
              R"({"id":"u","name":"Sam","locale":"en","timezone":"UTC","expiresAt":)" +
                  std::to_string(expires) + R"(,"lists":[]})");
    // mark_broken makes the lock unavailable, and the command answers capture_busy.
    state.mark_broken();
    EXPECT_EQ(capture_context(state).error(), "capture_busy");
}

TEST_F(CaptureQueue, EnqueueStoresTheTaskAsSentAndTellsThePlanner) {
    env.sign_in("u");
    ASSERT_EQ(*enqueue("u", task("t1", "  Call the bank ")), "null");
    EXPECT_EQ(events(), std::vector<SentEvent>{kQueued});
    auto data = env.capture_data();
    ASSERT_EQ(data.captures.size(), 1u);
    EXPECT_EQ(data.captures[0].user_id, "u");
    EXPECT_EQ(data.captures[0].task, task("t1", "  Call the bank "));  // untrimmed
    std::string expected;
    // The file must equal the serialised data, so the save wrote exactly the state in memory.
    store::write_store_data(expected, data);
    EXPECT_EQ(file(), expected);
}

TEST_F(CaptureQueue, EnqueueNeedsTheSignedInUser) {
    // Not signed in, another user and an expired account all answer capture_account_changed, and
    // nothing is sent or written.
    EXPECT_EQ(enqueue("u", task("t")).error(), "capture_account_changed");
    env.sign_in("u");
    EXPECT_EQ(enqueue("v", task("t")).error(), "capture_account_changed");
    env.sign_in("u", now_ms());
    EXPECT_EQ(enqueue("u", task("t")).error(), "capture_account_changed");
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(file());
}

TEST_F(CaptureQueue, EnqueueIdAndTitleRules) {
    env.sign_in("u");
    struct Case {
        const char* name;
        JsonValue task;
        bool ok;
    };
    // The id allows 1 to 128 bytes, so 64 two-byte characters pass and 65 (130 bytes) fail. The
    // title allows 2000 characters, not bytes (2000 é are 4000 bytes), counted with any blanks. It
    // must hold something besides white space, including NBSP, the ideographic space, the line
    // separator and NEL. The zero-width space counts as content.
    const Case cases[] = {
        {"id of 128 bytes", task(std::string(128, 'a')), true},
        {"id of 129 bytes", task(std::string(129, 'a')), false},
        {"id of 64 two-byte characters", task(two_byte(64)), true},
        {"id of 65 two-byte characters", task(two_byte(65)), false},
        {"empty id", task(""), false},
        {"numeric id", JsonValue{{"id", 5}, {"title", "x"}}, false},
        {"no id", JsonValue{{"title", "x"}}, false},
        {"not an object", JsonValue::array({"id", "title"}), false},
        {"null task", JsonValue(), false},
        {"title of 2000 two-byte characters", task("t2000", two_byte(2000)), true},
        {"1999 characters and two blanks", task("t2001", std::string(1999, 'x') + "  "), false},
        {"blanks and line breaks", task("tb", " \t\r\n \n"), false},
        {"Unicode white space only", task("tu", "\xC2\xA0\xE3\x80\x80\xE2\x80\xA8\xC2\x85"), false},
        {"empty title", task("te", ""), false},
        {"title not a string", JsonValue{{"id", "tn"}, {"title", 1}}, false},
        {"no title", JsonValue{{"id", "tm"}}, false},
        {"word inside white space", task("tw", "\xE3\x80\x80 a \xC2\xA0"), true},
        {"zero-width space is not white space", task("tz", "\xE2\x80\x8B"), true},
    };
    // Counts the accepted tasks; the queue must grow by exactly that many.
    size_t queued = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.app.clear_sent_events();
        auto answer = enqueue("u", c.task);
        if (c.ok) {
            ASSERT_TRUE(answer) << answer.error();
            ++queued;
            EXPECT_EQ(events(), std::vector<SentEvent>{kQueued});
        } else {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error(), "capture_invalid");
            EXPECT_TRUE(events().empty());
        }
        EXPECT_EQ(env.capture_data().captures.size(), queued);
    }
}

TEST_F(CaptureQueue, DuplicateAnswersNullAgainWithoutWriting) {
    env.sign_in("u");
    ASSERT_TRUE(enqueue("u", task("t1", "first")));
    const auto before = file();
    env.block_saves();  // a duplicate must not even try to write
    env.app.clear_sent_events();
    // A repeated id for the same user answers "null" and still sends capture-queued, but keeps the
    // first task.
    ASSERT_EQ(*enqueue("u", task("t1", "changed")), "null");
    EXPECT_EQ(events(), std::vector<SentEvent>{kQueued});
    auto data = env.capture_data();
    ASSERT_EQ(data.captures.size(), 1u);
    EXPECT_EQ(data.captures[0].task, task("t1", "first"));
    EXPECT_EQ(file(), before);

    // The same id under another user is another capture.
    env.unblock_saves();
    env.sign_in("v");
    // Ids are unique only per user, so v's "t1" is added as a second entry.
    ASSERT_TRUE(enqueue("v", task("t1")));
    EXPECT_EQ(env.capture_data().captures.size(), 2u);
}

TEST_F(CaptureQueue, FullQueueRefusesNewTasksButNotDuplicates) {
    env.sign_in("u");
    // The 999 entries belong to another user, so the limit counts entries from all users. A new id
    // is then refused, but a repeated id is still answered, because it adds nothing.
    queue(999);
    ASSERT_TRUE(enqueue("u", task("dup")));  // the 1000th
    env.app.clear_sent_events();
    EXPECT_EQ(enqueue("u", task("new")).error(), "capture_queue_full");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(*enqueue("u", task("dup")), "null");
    EXPECT_EQ(events(), std::vector<SentEvent>{kQueued});
    EXPECT_EQ(env.capture_data().captures.size(), 1000u);
}

TEST_F(CaptureQueue, FailedSaveChangesNothingAndSendsNothing) {
    env.sign_in("u");
    ASSERT_TRUE(enqueue("u", task("t1")));
    const auto before = file();
    env.app.clear_sent_events();
    env.block_saves();
    // All three writing commands fail alike, and the captures and the account stay as they were.
    EXPECT_EQ(enqueue("u", task("t2")).error(), "capture_store_unwritable");
    EXPECT_EQ(acknowledge_captures(state, "u", {"t1"}).error(), "capture_store_unwritable");
    EXPECT_EQ(set_capture_account(env.app, state, std::nullopt).error(),
              "capture_store_unwritable");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(env.capture_data().captures.size(), 1u);
    EXPECT_TRUE(env.capture_data().account);
    EXPECT_EQ(file(), before);
}

TEST_F(CaptureQueue, BrokenLockIsBusyForEveryQueueCommand) {
    env.sign_in("u");
    state.mark_broken();
    EXPECT_EQ(enqueue("u", task("t")).error(), "capture_busy");
    EXPECT_EQ(pending_captures(state, "u").error(), "capture_busy");
    EXPECT_EQ(acknowledge_captures(state, "u", {}).error(), "capture_busy");
    EXPECT_EQ(set_capture_account(env.app, state, std::nullopt).error(), "capture_busy");
    EXPECT_TRUE(events().empty());
}

TEST_F(CaptureQueue, PendingAnswersThatUsersTasksInOrderWithSortedKeys) {
    EXPECT_EQ(pending_captures(state, "u").error(), "capture_account_changed");
    env.sign_in("u");
    EXPECT_EQ(*pending_captures(state, "u"), "[]");
    {
        auto lock = state.lock();
        auto& q = (*lock)->data.captures;
        q.push_back({"u", JsonValue{{"title", "b"}, {"id", "2"}, {"extra", {1, 1.5}}}});
        q.push_back({"v", task("x")});
        q.push_back({"u", JsonValue()});
        q.push_back({"u", task("1")});
    }
    // Only u's entries, in queue order. The null entry is passed through, object keys are sorted,
    // and 1 and 1.5 keep their written form.
    const std::string expected =
        R"([{"extra":[1,1.5],"id":"2","title":"b"},null,{"done":false,"id":"1","title":"Call the bank"}])";
    EXPECT_EQ(*pending_captures(state, "u"), expected);
    EXPECT_EQ(*pending_captures(state, "u"), expected);  // collecting removes nothing
    EXPECT_EQ(env.capture_data().captures.size(), 4u);
    EXPECT_EQ(pending_captures(state, "v").error(), "capture_account_changed");
}

TEST_F(CaptureQueue, AcknowledgeRemovesOnlyThatUsersListedTasks) {
    EXPECT_EQ(acknowledge_captures(state, "u", {"1"}).error(), "capture_account_changed");
    env.sign_in("u");
    {
        auto lock = state.lock();
        auto& q = (*lock)->data.captures;
        q = {{"u", task("1")},
             {"v", task("1")},
             {"u", JsonValue{{"id", 1}, {"title", "n"}}},
             {"u", task("2")},
             {"u", task("3")}};
    }
    // Removes u's entries whose string id is listed. v's "1" and u's entry with the numeric id 1
    // stay, and the unknown id is ignored.
    ASSERT_EQ(*acknowledge_captures(state, "u", {"1", "3", "nothing"}), "null");
    const std::vector<store::Capture> left = {
        {"v", task("1")}, {"u", JsonValue{{"id", 1}, {"title", "n"}}}, {"u", task("2")}};
    auto data = env.capture_data();
    ASSERT_EQ(data.captures.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(data.captures[i].user_id, left[i].user_id);
        EXPECT_EQ(data.captures[i].task, left[i].task);
    }
    // Nothing to remove still rewrites the file with the same content.
    const auto before = file();
    // Deleting the file first shows that an empty acknowledge still saves.
    std::filesystem::remove(env.store_path());
    ASSERT_TRUE(acknowledge_captures(state, "u", {}));
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(events().empty());
}

// An account with a fixed name, locale and timezone; the id, expiry and lists vary.
store::Account account(std::string id, uint64_t expires, std::vector<JsonValue> lists = {}) {
    return store::Account{std::move(id), "Sam", "en", "Europe/Oslo", expires, std::move(lists)};
}

TEST_F(CaptureQueue, SetAccountLimitsAreTestedBeforeTheLock) {
    const uint64_t now = now_ms();
    EXPECT_TRUE(set_capture_account(env.app, state, account("u", now + kEightDays)));
    EXPECT_TRUE(set_capture_account(env.app, state, account("u", 1)));  // in the past
    EXPECT_TRUE(set_capture_account(env.app, state, account(std::string(128, 'a'), 1)));
    // After mark_broken, bad input still answers capture_invalid and not capture_busy, which shows
    // the checks run before locking.
    state.mark_broken();
    EXPECT_EQ(set_capture_account(env.app, state, account(std::string(129, 'a'), 1)).error(),
              "capture_invalid");
    EXPECT_EQ(set_capture_account(env.app, state, account("", 1)).error(), "capture_invalid");
    // One millisecond over, on a clock that stands still during the call.
    testing::StillClock still(now_ms());
    EXPECT_EQ(set_capture_account(env.app, state, account("u", still.now + kEightDays + 1)).error(),
              "capture_invalid");
}

TEST_F(CaptureQueue, SetAccountWritesAndTellsOnlyOnChange) {
    // None while none is stored: nothing written, nothing sent.
    ASSERT_EQ(*set_capture_account(env.app, state, std::nullopt), "null");
    EXPECT_FALSE(file());
    EXPECT_TRUE(events().empty());

    struct Step {
        const char* name;
        std::optional<store::Account> account;
        bool changed;
    };
    // The integer 1 and the float 1.0 count as different lists, so that step is a change even
    // though the name is already Kim.
    const Step steps[] = {
        {"first account", account("u", 5, {JsonValue(1)}), true},
        {"same again", account("u", 5, {JsonValue(1)}), false},
        {"name changed",
         [] {
             auto a = account("u", 5, {JsonValue(1)});
             a.name = "Kim";
             return a;
         }(),
         true},
        {"list element 1.0 instead of 1",
         [] {
             auto a = account("u", 5, {JsonValue(1.0)});
             a.name = "Kim";
             return a;
         }(),
         true},
        {"expiresAt changed",
         [] {
             auto a = account("u", 6, {JsonValue(1.0)});
             a.name = "Kim";
             return a;
         }(),
         true},
        {"signed out", std::nullopt, true},
        {"still signed out", std::nullopt, false},
    };
    // Two queued entries for u must survive every account change, signing out included.
    queue(2, "u");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        env.app.clear_sent_events();
        // The file is removed before each step, so its existence afterwards shows whether that
        // step saved.
        std::filesystem::remove(env.store_path());
        ASSERT_EQ(*set_capture_account(env.app, state, s.account), "null");
        EXPECT_TRUE(store::accounts_equal(env.capture_data().account, s.account));
        EXPECT_EQ(testing::exists(env.store_path()), s.changed);
        EXPECT_EQ(events(),
                  s.changed ? std::vector<SentEvent>{kAccountChanged} : std::vector<SentEvent>{});
        EXPECT_EQ(env.capture_data().captures.size(), 2u);  // the queue stays
    }
}

TEST_F(CaptureQueue, WindowCommands) {
    auto capture = env.app.fake_window("capture");
    // Showing the capture window also sends it capture-opened; hiding it a second time is not an
    // error.
    ASSERT_EQ(*show_capture(env.app), "null");
    EXPECT_TRUE(capture->visible());
    EXPECT_EQ(events(), (std::vector<SentEvent>{{"capture", "capture-opened", "null"}}));
    ASSERT_EQ(*hide_capture(env.app), "null");
    EXPECT_FALSE(capture->visible());
    ASSERT_EQ(*hide_capture(env.app), "null");  // already hidden

    (void)env.app.fake_window("main")->hide();
    ASSERT_EQ(*show_planner(env.app), "null");
    EXPECT_TRUE(env.app.fake_window("main")->visible());

    // A failing window operation answers window_failed, and an app with no such window answers
    // window_missing.
    capture->fail("hide", "no");
    EXPECT_EQ(hide_capture(env.app).error(), "window_failed");
    capture->fail("show", "no");
    EXPECT_EQ(show_capture(env.app).error(), "window_failed");

    shell::fake::FakeApp bare;
    EXPECT_EQ(hide_capture(bare).error(), "window_missing");
    EXPECT_EQ(show_capture(bare).error(), "window_missing");
    EXPECT_EQ(show_planner(bare).error(), "window_missing");
}

}  // namespace
}  // namespace tolvane::capture
