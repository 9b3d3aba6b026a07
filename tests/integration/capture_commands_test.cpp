// The capture commands as the two pages call them: through the bridge's key and access
// check, the router's argument rules and the bodies, with the events they send.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "shell/bridge/message.h"
#include "support/clock.h"

namespace tolvane::testing {
namespace {

using shell::fake::SentEvent;

// Expected events. A queued capture notifies the planner window, while account changes and
// openings go to the capture window. Each one carries a null payload.
const SentEvent kQueued{"main", "capture-queued", "null"};
const SentEvent kAccountChanged{"capture", "capture-account-changed", "null"};
const SentEvent kOpened{"capture", "capture-opened", "null"};

// Arguments list the task keys as title, id, notes. Pending lists and the store file show them as
// id, notes, title, so the stored task does not keep the caller's key order.
std::string enqueue_args(const std::string& user, const std::string& id,
                         const std::string& title = "Call the bank") {
    return R"({"userId":")" + user + R"(","task":{"title":")" + title + R"(","id":")" + id +
           R"(","notes":""}})";
}

struct ProgramCapture : ::testing::Test {
    Program p;
    // One hour ahead in milliseconds. This is well inside the expiry limit that BodyErrorCodes
    // probes.
    uint64_t expires = now_ms() + 3'600'000;
    std::vector<SentEvent> events() { return p.app().sent_events(); }
    // Start-up may already have sent events, so each test starts from an empty list and sees only
    // its own.
    void SetUp() override { p.app().clear_sent_events(); }
};

TEST_F(ProgramCapture, SignInQueueCollectAcknowledge) {
    // With no account set, the context is null and any capture is refused with
    // capture_account_changed.
    EXPECT_EQ(p.capture("capture_context"), ok("null"));
    EXPECT_EQ(p.capture("enqueue_capture", enqueue_args("u", "t1")),
              fails("capture_account_changed"));

    // Setting an account notifies only the capture page, and its context then returns the same
    // account JSON.
    ASSERT_EQ(p.planner("set_capture_account", signed_in_args("u", expires)), ok());
    EXPECT_EQ(events(), std::vector<SentEvent>{kAccountChanged});
    EXPECT_EQ(p.capture("capture_context"), ok(account_json("u", expires)));

    p.app().clear_sent_events();
    ASSERT_EQ(p.capture("enqueue_capture", enqueue_args("u", "t1")), ok());
    ASSERT_EQ(p.capture("enqueue_capture", enqueue_args("u", "t2", "Buy milk")), ok());
    // Re-queuing id t1 is answered ok and still sends a queued event. The pending list below holds
    // t1 once, with its first title, so a repeated id does not replace or add a capture.
    ASSERT_EQ(p.capture("enqueue_capture", enqueue_args("u", "t1", "again")), ok());  // duplicate
    EXPECT_EQ(events(), std::vector<SentEvent>(3, kQueued));

    const std::string pending =
        R"([{"id":"t1","notes":"","title":"Call the bank"},{"id":"t2","notes":"","title":"Buy milk"}])";
    EXPECT_EQ(p.planner("pending_captures", R"({"userId":"u"})"), ok(pending));
    // A different user asking for pending captures is refused rather than given an empty list.
    EXPECT_EQ(p.planner("pending_captures", R"({"userId":"v"})"), fails("capture_account_changed"));
    ASSERT_EQ(p.planner("acknowledge_captures", R"({"userId":"u","ids":["t1"]})"), ok());
    EXPECT_EQ(p.planner("pending_captures", R"({"userId":"u"})"),
              ok(R"([{"id":"t2","notes":"","title":"Buy milk"}])"));
    // The file keeps only the unacknowledged capture, tagged with its user, next to the account
    // and the default shortcut.
    EXPECT_EQ(
        read_file(p.store_file()),
        R"({"account":)" + account_json("u", expires) +
            R"(,"captures":[{"userId":"u","task":{"id":"t2","notes":"","title":"Buy milk"}}],)"
            R"("shortcut":"Control+Shift+A"})");

    // Signing out keeps the queue for its user.
    p.app().clear_sent_events();
    // A null account signs out and sends one account-changed event.
    ASSERT_EQ(p.planner("set_capture_account", R"({"account":null})"), ok());
    ASSERT_EQ(p.planner("set_capture_account", "{}"), ok());  // unchanged: nothing sent
    EXPECT_EQ(events(), std::vector<SentEvent>{kAccountChanged});
    EXPECT_EQ(p.capture("capture_context"), ok("null"));
    // Signing the same user in again brings back the capture that was kept through sign-out.
    ASSERT_EQ(p.planner("set_capture_account", signed_in_args("u", expires)), ok());
    EXPECT_EQ(p.planner("pending_captures", R"({"userId":"u"})"),
              ok(R"([{"id":"t2","notes":"","title":"Buy milk"}])"));
}

TEST_F(ProgramCapture, BodyErrorCodes) {
    ASSERT_EQ(p.planner("set_capture_account", signed_in_args("u", expires)), ok());
    p.app().clear_sent_events();
    // One minute past 691,200,000 ms from now. The account check refuses an expiry this far ahead
    // with capture_invalid.
    const std::string far = std::to_string(now_ms() + 691'200'000 + 60'000);
    struct Case {
        const char* window;
        const char* cmd;
        std::string args;
        Answer answer;
    };
    // These arguments pass the bridge's type checks but are refused by the command bodies: an
    // empty id, a title of only escaped whitespace, a task that is not an object, a numeric id, an
    // empty account id, a too-distant expiry and another user's acknowledgement. F5 is rejected as
    // invalid. The lowercase spelling of the registered Control+Shift+A is rejected as
    // unavailable, not invalid.
    const Case cases[] = {
        {"capture", "enqueue_capture", enqueue_args("u", ""), fails("capture_invalid")},
        {"capture", "enqueue_capture", enqueue_args("u", "t", " \\n\\t "),
         fails("capture_invalid")},
        {"capture", "enqueue_capture", R"({"userId":"u","task":"text"})", fails("capture_invalid")},
        {"capture", "enqueue_capture", R"({"userId":"u","task":{"id":7,"title":"x"}})",
         fails("capture_invalid")},
        {"main", "set_capture_account",
         R"({"account":{"id":"","name":"n","locale":"en","timezone":"UTC"}})",
         fails("capture_invalid")},
        {"main", "set_capture_account",
         R"({"account":{"id":"u","name":"n","locale":"en","timezone":"UTC","expiresAt":)" + far +
             "}}",
         fails("capture_invalid")},
        {"main", "acknowledge_captures", R"({"userId":"v","ids":[]})",
         fails("capture_account_changed")},
        {"capture", "set_capture_shortcut", R"({"shortcut":"F5"})", fails("shortcut_invalid")},
        {"capture", "set_capture_shortcut", R"({"shortcut":"control+shift+a"})",
         fails("shortcut_unavailable")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.call(c.window, c.cmd, c.args), c.answer) << c.cmd << " " << c.args;
    }
    // No refused call may send an event.
    EXPECT_TRUE(events().empty());
}

TEST_F(ProgramCapture, BadArgumentsAreRefusedInTheBridgesWording) {
    const std::string prefix = "invalid args ";
    struct Case {
        const char* window;
        const char* cmd;
        const char* args;
        std::string text;  // exact when it ends the text, else the start of it
        bool exact;
    };
    // Missing keys and wrongly typed arguments are refused by the router in the bridge's wording.
    // The whole text is compared only for missing-key errors, and otherwise just the prefix naming
    // the argument and command.
    const Case cases[] = {
        {"capture", "enqueue_capture", R"({"userId":"u"})",
         "invalid args `task` for command `enqueue_capture`: command enqueue_capture missing "
         "required key task",
         true},
        {"capture", "enqueue_capture", R"({"task":{}})",
         "invalid args `userId` for command `enqueue_capture`: command enqueue_capture missing "
         "required key userId",
         true},
        {"main", "pending_captures", R"({"userId":42})",
         "invalid args `userId` for command `pending_captures`: ", false},
        {"main", "acknowledge_captures", R"({"userId":"u","ids":"t1"})",
         "invalid args `ids` for command `acknowledge_captures`: ", false},
        {"main", "acknowledge_captures", R"({"userId":"u"})",
         "invalid args `ids` for command `acknowledge_captures`: command acknowledge_captures "
         "missing required key ids",
         true},
        {"main", "set_capture_account", R"({"account":["u","n","en"]})",
         "invalid args `account` for command `set_capture_account`: ", false},
        {"main", "set_capture_account", R"({"account":{"id":"u","name":"n","locale":"en"}})",
         "invalid args `account` for command `set_capture_account`: ", false},
        {"main", "set_capture_account", R"({"account":"u"})",
         "invalid args `account` for command `set_capture_account`: ", false},
        {"capture", "set_capture_shortcut", "{}",
         "invalid args `shortcut` for command `set_capture_shortcut`: command "
         "set_capture_shortcut missing required key shortcut",
         true},
        // Unreadable text (a lone surrogate, as JSON.stringify writes it) is named by the
        // argument that holds it, not by the first argument read.
        {"capture", "enqueue_capture", R"({"userId":"u","task":{"id":"t","title":"\ud800"}})",
         "invalid args `task` for command `enqueue_capture`: ", false},
        {"capture", "enqueue_capture", R"({"userId":"u","task":{"tags":[["\udc00"]]}})",
         "invalid args `task` for command `enqueue_capture`: ", false},
        {"capture", "enqueue_capture", R"({"task":{},"userId":"\udc00"})",
         "invalid args `userId` for command `enqueue_capture`: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.args);
        Answer a = p.call(c.window, c.cmd, c.args);
        EXPECT_FALSE(a.ok);
        if (c.exact) {
            EXPECT_EQ(a.body, c.text);
        } else {
            EXPECT_EQ(a.body.substr(0, c.text.size()), c.text);
            // A prefix match must still be followed by a reason, not end right after the prefix.
            EXPECT_GT(a.body.size(), c.text.size());
        }
    }
    // No store file exists afterwards, so none of these refusals wrote anything.
    EXPECT_FALSE(exists(p.store_file()));
    EXPECT_TRUE(events().empty());
}

TEST_F(ProgramCapture, WrongKeyGetsNoAnswerAndWrongPageIsRefused) {
    const std::string message =
        shell::message_text("not-the-key", "enqueue_capture", enqueue_args("u", "t"));
    // A message under the wrong key gets no answer at all, which differs from the answered ACL
    // refusals below.
    EXPECT_FALSE(p.app().post("capture", message, CallOrigin{true, ""}));
    // Planner-only commands called from the capture page are refused with the ACL text. The next
    // loop checks the reverse direction.
    for (const char* cmd : {"pending_captures", "acknowledge_captures", "set_capture_account",
                            "show_capture", "sync_native_reminders"}) {
        EXPECT_EQ(p.capture(cmd), fails(std::string("Command ") + cmd + " not allowed by ACL"));
    }
    for (const char* cmd : {"capture_context", "enqueue_capture", "hide_capture", "show_planner"}) {
        EXPECT_EQ(p.planner(cmd), fails(std::string("Command ") + cmd + " not allowed by ACL"));
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(ProgramCapture, WindowCommands) {
    auto capture = p.app().fake_window("capture");
    auto planner = p.app().fake_window("main");
    ASSERT_EQ(p.planner("show_capture"), ok());
    EXPECT_TRUE(capture->visible());
    EXPECT_EQ(events(), std::vector<SentEvent>{kOpened});
    ASSERT_EQ(p.capture("hide_capture"), ok());
    EXPECT_FALSE(capture->visible());
    // Hiding the capture window a second time, while it is already hidden, still succeeds.
    ASSERT_EQ(p.capture("hide_capture"), ok());
    (void)planner->hide();
    ASSERT_EQ(p.capture("show_planner"), ok());
    EXPECT_TRUE(planner->visible());
    // Each window operation the fake shell is told to fail is reported as window_failed. A focus
    // failure is enough to make show_capture fail.
    capture->fail("focus", "refused");
    EXPECT_EQ(p.planner("show_capture"), fails("window_failed"));
    planner->fail("show", "refused");
    EXPECT_EQ(p.capture("show_planner"), fails("window_failed"));
    capture->fail("hide", "refused");
    EXPECT_EQ(p.capture("hide_capture"), fails("window_failed"));
}

TEST_F(ProgramCapture, ShortcutChangeThroughThePage) {
    ASSERT_EQ(p.capture("set_capture_shortcut", R"({"shortcut":"Alt+Shift+K"})"), ok());
    EXPECT_EQ(p.planner("capture_shortcut"), ok(R"({"available":true,"shortcut":"Alt+Shift+K"})"));
    // Changing the shortcut unregisters the old one, so pressing it is no longer handled.
    EXPECT_FALSE(p.app().press_hotkey("Control+Shift+A"));  // no longer registered
    auto capture = p.app().fake_window("capture");
    ASSERT_TRUE(p.app().press_hotkey("Alt+Shift+K"));
    EXPECT_TRUE(capture->visible());
    EXPECT_EQ(events(), std::vector<SentEvent>{kOpened});
    // The key release is handled but sends no second opened event.
    ASSERT_TRUE(p.app().press_hotkey("Alt+Shift+K", shell::ShortcutEvent::State::Released));
    EXPECT_EQ(events().size(), 1u);
    // The new shortcut is saved even though no account is set.
    EXPECT_EQ(read_file(p.store_file()),
              R"({"account":null,"captures":[],"shortcut":"Alt+Shift+K"})");
}

}  // namespace
}  // namespace tolvane::testing
