// Start-up of the whole program from the folders a user may have.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"

namespace tolvane::testing {
namespace {

constexpr const char* kLegacy =
    R"({"account":null,"captures":[{"userId":"u","task":{"id":"t1","title":"From before"}}],)"
    R"("shortcut":"Command+Shift+Space"})";

// p.started holds FakeBackend::kStillRunning when start-up did not end the process, which the
// death test below contrasts with a failed setup hook.
TEST(ProgramStartUp, EmptyFolderStartsWithDefaultsAndWritesNothing) {
    Program p;
    ASSERT_EQ(p.started, FakeBackend::kStillRunning);
    EXPECT_EQ(p.capture("capture_context"), ok("null"));
    EXPECT_EQ(p.capture("capture_shortcut"),
              ok(R"({"available":true,"shortcut":"Control+Shift+A"})"));
    EXPECT_TRUE(p.app().hotkey_registered("Control+Shift+A"));
    // With no stores on disk, the defaults stay in memory and start-up does not create the app
    // folder at all.
    EXPECT_FALSE(exists(p.app_dir));
}

TEST(ProgramStartUp, TakesOverTheLegacyStoreAndReplacesTheEarlierDefaultShortcut) {
    // The callback runs before start-up and plants the legacy file, so start-up finds only the old
    // store.
    Program p([](const Program& p) { write_file(p.legacy_dir + "/quick-capture.json", kLegacy); });
    ASSERT_EQ(p.started, FakeBackend::kStillRunning);
    // The captures are carried over unchanged, while the old default shortcut is rewritten to the
    // current default in the new store.
    EXPECT_EQ(
        read_file(p.store_file()),
        R"({"account":null,"captures":[{"userId":"u","task":{"id":"t1","title":"From before"}}],)"
        R"("shortcut":"Control+Shift+A"})");
    // The legacy file is left byte for byte as it was; it is only read.
    EXPECT_EQ(read_file(p.legacy_dir + "/quick-capture.json"), kLegacy);
    EXPECT_TRUE(p.app().hotkey_registered("Control+Shift+A"));
}

TEST(ProgramStartUp, TakenShortcutLeavesItUnavailable) {
    Program p([](const Program& p) {
        write_file(p.store_file(), R"({"captures":[],"shortcut":"Alt+Nope"})");
    });
    ASSERT_EQ(p.started, FakeBackend::kStillRunning);
    // A shortcut that cannot be registered is kept as stored, not replaced by the default, and is
    // reported with available false.
    EXPECT_EQ(p.capture("capture_shortcut"), ok(R"({"available":false,"shortcut":"Alt+Nope"})"));
}

TEST(ProgramStartUp, ASignInLinkItWasStartedWithReachesThePlannerPageOnceItListens) {
    const std::string code = "Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE";
    Program p([&](const Program& p) {
        // The sign-in link is the third launch argument, after an unrelated flag, so it is found
        // wherever it sits in the list.
        p.backend->set_launch_args({"tolvane", "--flag", "tolvane://auth?code=" + code});
    });
    ASSERT_EQ(p.started, FakeBackend::kStillRunning);
    // Nothing is delivered to the main page before it listens; the code is held until then.
    EXPECT_TRUE(p.app().delivered_events("main").empty());

    // The code reaches the page as a JSON string, so it is wrapped in quotes.
    const shell::fake::SentEvent event{"main", "desktop-auth-code", "\"" + code + "\""};
    EXPECT_EQ(p.planner("plugin:event|listen", R"({"event":"desktop-auth-code","handler":1})"),
              ok("1"));
    EXPECT_EQ(p.app().delivered_events("main"), std::vector{event});
    // A second listener for the same event gets no repeat: sent_events below shows a single send
    // in total.
    EXPECT_EQ(p.planner("plugin:event|listen", R"({"event":"desktop-auth-code","handler":2})"),
              ok("2"));
    EXPECT_EQ(p.app().sent_events(), std::vector{event});
}

class ProgramStartUpDeathTest : public ::testing::Test {
  protected:
    // The threadsafe style re-runs the test binary for each death check, rather than forking the
    // current process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramStartUpDeathTest, DamagedOrUnreadableStoresEndStartUpWithTheirCode) {
    struct Case {
        const char* name;
        std::function<void(const Program&)> prepare;
        const char* code;
    };
    const Case cases[] = {
        {"damaged store", [](const Program& p) { write_file(p.store_file(), "{"); },
         "capture_store_invalid"},
        {"store is a folder",
         [](const Program& p) { std::filesystem::create_directories(p.store_file()); },
         "capture_store_unreadable"},
        {"damaged legacy store",
         [](const Program& p) { write_file(p.legacy_dir + "/quick-capture.json", "[]"); },
         "capture_store_invalid"},
        {"damaged reminders", [](const Program& p) { write_file(p.reminders_file(), "null"); },
         "reminders_invalid"},
        {"reminders is a folder",
         [](const Program& p) { std::filesystem::create_directories(p.reminders_file()); },
         "reminders_unreadable"},
    };
    // Damage and unreadability give different codes: bad JSON, or the wrong shape such as "null"
    // or "[]", ends start-up with the invalid code, and a folder in the file's place gives the
    // unreadable one. A damaged legacy store fails the same way as a damaged current store.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(Program{c.prepare},
                     std::string("Failed to setup app: error encountered during setup hook: ") +
                         c.code + "\n");
    }
}

}  // namespace
}  // namespace tolvane::testing
