// The reminder commands through the bridge, and a reminder pass of the running program.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"
#include "reminders/thread.h"
#include "support/clock.h"

namespace tolvane::testing {
namespace {

// Signs in through set_capture_account because the reminder commands check their userId against
// that account.
struct ProgramReminders : ::testing::Test {
    Program p;
    uint64_t expires = now_ms() + 3'600'000;
    void sign_in(const std::string& user, const std::string& locale = "en") {
        ASSERT_EQ(p.planner("set_capture_account",
                            R"({"account":)" + account_json(user, expires, locale) + "}"),
                  ok());
    }
    // The default locale de differs from the sign-in locale en. The German notification text below
    // therefore shows that the synced locale is the one used.
    std::string sync_args(const std::string& user, const std::string& jobs,
                          const std::string& locale = "de") {
        return R"({"userId":")" + user + R"(","expiresAt":)" + std::to_string(expires) +
               R"(,"locale":")" + locale + R"(","jobs":)" + jobs + "}";
    }
};

TEST_F(ProgramReminders, ScheduleSwitchAndADueReminderShownOnce) {
    // Status before any sign-in is refused with reminders_account.
    EXPECT_EQ(p.planner("native_reminder_status", R"({"userId":"u"})"), fails("reminders_account"));
    sign_in("u");
    // Due on the test's own clock only: the running program's reminder thread, on the real
    // clock, must not fire it first.
    const uint64_t at = now_ms() + 1'800'000;
    // Jobs are accepted both as objects and as [id, at, fingerprint] arrays. t-2 falls an hour
    // after t-1, so only t-1 is due in the pass below.
    const std::string jobs = R"([{"id":"t-1","at":)" + std::to_string(at) +
                             R"(,"fingerprint":"r1"},["t-2",)" + std::to_string(at + 3'600'000) +
                             R"(,"r1"]])";
    ASSERT_EQ(p.planner("sync_native_reminders", sync_args("u", jobs)), ok());
    // Syncing jobs alone leaves reminders disabled.
    EXPECT_EQ(p.planner("native_reminder_status", R"({"userId":"u"})"), ok("false"));
    ASSERT_EQ(p.planner("set_native_reminder_enabled", R"({"userId":"u","enabled":true})"), ok());
    EXPECT_EQ(p.planner("native_reminder_status", R"({"userId":"u"})"), ok("true"));

    // A pass with the program's own stores, as the thread runs it.
    (void)p.app().fake_window("main")->hide();  // hidden planner: still shown
    // Five seconds after t-1 and well before t-2 (at + 3,600,000), so exactly one job is due.
    const uint64_t now = at + 5000;
    reminders::LoopClock clock{[now] { return now; }, [](unsigned) {}};
    const size_t before = p.app().notifications().size();
    // The first pass shows t-1. The second finds it recorded as fired and shows nothing.
    EXPECT_EQ(reminders::run_reminder_pass(p.app(), clock), 1u);
    EXPECT_EQ(reminders::run_reminder_pass(p.app(), clock), 0u);
    auto posted = p.app().notifications();
    ASSERT_EQ(posted.size(), before + 1);
    EXPECT_EQ(posted.back().title, "Tolvane");
    EXPECT_EQ(posted.back().body, "Zeit für eine geplante Aufgabe.");
    const std::string file = read_file(p.reminders_file()).value_or("");
    // A fired entry keys the job as id|fingerprint and stores the time it was shown.
    EXPECT_NE(file.find(R"("fired":[["t-1|r1",)" + std::to_string(now) + "]]"), std::string::npos)
        << file;

    // Signing out with a null user resets everything.
    ASSERT_EQ(p.planner("sync_native_reminders",
                        R"({"userId":null,"expiresAt":0,"locale":"","jobs":[]})"),
              ok());
    // Every field returns to its empty value, including enabled and the fired list.
    EXPECT_EQ(read_file(p.reminders_file()),
              R"({"userId":null,"enabled":false,"expiresAt":0,"locale":"","jobs":[],"fired":[]})");
}

TEST_F(ProgramReminders, ErrorCodesAndBadArguments) {
    sign_in("u");
    // One minute past 691,200,000 ms from now. The sync body refuses this expiry as
    // reminders_invalid.
    const std::string far = std::to_string(now_ms() + 691'200'000 + 60'000);
    struct Case {
        const char* cmd;
        std::string args;
        std::string answer;  // exact error, or the start of a bridge refusal
        bool exact;
    };
    // A string at, a fourth array element, a missing at, a negative or fractional expiresAt and a
    // non-boolean enabled fail the bridge's typing. A numeric at with an empty id passes typing
    // but is refused by the body. Another user gets reminders_account.
    const Case cases[] = {
        {"sync_native_reminders", sync_args("v", "[]"), "reminders_account", true},
        {"set_native_reminder_enabled", R"({"userId":"v","enabled":true})", "reminders_account",
         true},
        {"sync_native_reminders", sync_args("u", R"([["","1","f"]])"),
         "invalid args `jobs` for command `sync_native_reminders`: ", false},
        {"sync_native_reminders", sync_args("u", R"([["",1,"f"]])"), "reminders_invalid", true},
        {"sync_native_reminders",
         R"({"userId":"u","expiresAt":)" + far + R"(,"locale":"en","jobs":[]})",
         "reminders_invalid", true},
        {"sync_native_reminders", sync_args("u", R"([["a",1,"f","x"]])"),
         "invalid args `jobs` for command `sync_native_reminders`: ", false},
        {"sync_native_reminders", sync_args("u", R"([{"id":"a","fingerprint":"f"}])"),
         "invalid args `jobs` for command `sync_native_reminders`: ", false},
        {"sync_native_reminders", R"({"userId":"u","expiresAt":-1,"locale":"en","jobs":[]})",
         "invalid args `expiresAt` for command `sync_native_reminders`: ", false},
        {"sync_native_reminders", R"({"userId":"u","expiresAt":1.5,"locale":"en","jobs":[]})",
         "invalid args `expiresAt` for command `sync_native_reminders`: ", false},
        {"sync_native_reminders", R"({"userId":"u","expiresAt":1,"jobs":[]})",
         "invalid args `locale` for command `sync_native_reminders`: command "
         "sync_native_reminders missing required key locale",
         true},
        {"set_native_reminder_enabled", R"({"userId":"u","enabled":"yes"})",
         "invalid args `enabled` for command `set_native_reminder_enabled`: ", false},
        {"native_reminder_status", "{}",
         "invalid args `userId` for command `native_reminder_status`: command "
         "native_reminder_status missing required key userId",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.args);
        Answer a = p.planner(c.cmd, c.args);
        EXPECT_FALSE(a.ok);
        if (c.exact) {
            EXPECT_EQ(a.body, c.answer);
        } else {
            EXPECT_EQ(a.body.substr(0, c.answer.size()), c.answer);
        }
    }
    // No case created the reminders file.
    EXPECT_FALSE(exists(p.reminders_file()));
    for (const char* cmd :
         {"sync_native_reminders", "set_native_reminder_enabled", "native_reminder_status"}) {
        // The capture page may call none of the reminder commands.
        EXPECT_EQ(p.capture(cmd), fails(std::string("Command ") + cmd + " not allowed by ACL"));
    }
}

TEST_F(ProgramReminders, UnwritableFolderKeepsMemoryAndFile) {
    sign_in("u");
    ASSERT_EQ(p.planner("set_native_reminder_enabled", R"({"userId":"u","enabled":true})"), ok());
    const auto before = read_file(p.reminders_file());
    // A folder at the temp path beside the file makes every save fail.
    std::filesystem::create_directories(p.app_dir + "/reminders.tmp");
    EXPECT_EQ(p.planner("set_native_reminder_enabled", R"({"userId":"u","enabled":false})"),
              fails("reminders_unwritable"));
    EXPECT_EQ(p.planner("sync_native_reminders", sync_args("u", "[]")),
              fails("reminders_unwritable"));
    // The failed disable left the in-memory state enabled, and the file still holds its earlier
    // bytes.
    EXPECT_EQ(p.planner("native_reminder_status", R"({"userId":"u"})"), ok("true"));
    EXPECT_EQ(read_file(p.reminders_file()), before);
}

}  // namespace
}  // namespace tolvane::testing
