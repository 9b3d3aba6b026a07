/*
 * Drives route_command directly with hand-built shell::Invocation values against a fake app. The
 * tests pin which command names the router takes and the exact refusal texts for missing, mistyped
 * or bytes arguments and for unregistered state. They also pin that arguments are checked before
 * any state lock is taken. The fixture gives each test its own temporary folder and two windows.
 * Tests that need state call manage_states first, and route counts replies, so every call is
 * checked to be answered at most once and exactly when the router claims it.
 */
#include "router/router.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "capture/commands.h"
#include "config/capabilities.h"
#include "reminders/store.h"
#include "shell/fake/fake_shell.h"
#include "store/store.h"

namespace tolvane {
namespace {

using shell::fake::Answer;
using shell::fake::FakeApp;

class Router : public ::testing::Test {
  protected:
    // The folder name joins the process id and the current test's name, so concurrent processes
    // and successive tests never share files.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("router_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        app_.add_window("main");
        app_.add_window("capture", false);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Registers the capture store, the reminder store and shortcut availability, each with a fresh
    // record whose path lies in the test folder. Tests that skip this see the state-not-managed
    // refusals. The fixture keeps the shared pointers so tests can mark the guards broken.
    void manage_states() {
        store_ = std::make_shared<Guarded<store::Store>>(
            store::Store{(dir_ / "quick-capture.json").string(), store::Data{}});
        reminders_ = std::make_shared<Guarded<reminders::Reminders>>(
            reminders::Reminders{(dir_ / "reminders.json").string(), reminders::Data{}});
        available_ = std::make_shared<Guarded<ShortcutAvailability>>(ShortcutAvailability{true});
        app_.state().manage(store_);
        app_.state().manage(reminders_);
        app_.state().manage(available_);
    }

    // Routes one call; `handled` tells whether the router took it.
    std::optional<Answer> route(const std::string& cmd, const std::string& payload_json,
                                bool* handled = nullptr) {
        shell::Invocation call;
        call.command = cmd;
        // A payload that fails to parse is recorded as a test failure, and the call still goes out
        // with a default payload.
        auto payload = parse_json(payload_json);
        EXPECT_TRUE(payload.ok()) << payload_json;
        if (payload) call.payload = *payload;
        call.window_label = "main";
        call.webview_label = "main";
        call.app = &app_;
        std::optional<Answer> answer;
        int answers = 0;
        // Counts replies, so the checks below catch a router that answers twice or claims a call
        // without answering it.
        call.respond = [&](bool ok, std::string body) {
            ++answers;
            answer = Answer{ok, std::move(body)};
        };
        bool took = route_command(call);
        if (handled) *handled = took;
        EXPECT_LE(answers, 1) << cmd;
        // A call the router takes must be answered exactly once, and a call it declines must get
        // no answer.
        EXPECT_EQ(took, answers == 1) << cmd;
        return answer;
    }

    static Answer refused(const std::string& text) { return Answer{false, text}; }

    std::filesystem::path dir_;
    FakeApp app_;
    std::shared_ptr<Guarded<store::Store>> store_;
    std::shared_ptr<Guarded<reminders::Reminders>> reminders_;
    std::shared_ptr<Guarded<ShortcutAvailability>> available_;
};

// Every registered name counts as handled even with an empty payload, because a refusal is still
// an answer. Case variants, other separators, a trailing space, plugin names, the empty string and
// show_window are not taken and get no answer.
TEST_F(Router, RecognisesExactlyTheSixteenNames) {
    manage_states();
    for (const std::string& name : app_command_names()) {
        bool handled = false;
        route(name, "{}", &handled);
        EXPECT_TRUE(handled) << name;
    }
    EXPECT_EQ(app_command_names().size(), 16u);
    for (const char* name : {"Capture_context", "capture-context", "CAPTURE_CONTEXT",
                             "capture_context ", "", "plugin:event|listen", "show_window"}) {
        bool handled = true;
        EXPECT_FALSE(route(name, "{}", &handled)) << name;
        EXPECT_FALSE(handled) << name;
    }
}

// Each refusal names the argument and the command. It then says either "missing required key" or
// "invalid type/value" with the offending JSON and the expected type. For example, -1 for
// expiresAt is an invalid value for u64, while 1.5 is an invalid type. A non-object payload such
// as [] reports the first argument, userId, as missing.
TEST_F(Router, RefusalTextsForMissingAndMistypedArguments) {
    manage_states();
    struct Case {
        const char* cmd;
        const char* payload;
        const char* text;
    };
    const Case cases[] = {
        {"enqueue_capture", R"({"userId":"u"})",
         "invalid args `task` for command `enqueue_capture`: command enqueue_capture missing "
         "required key task"},
        {"enqueue_capture", "[]",
         "invalid args `userId` for command `enqueue_capture`: command enqueue_capture missing "
         "required key userId"},
        {"pending_captures", R"({"userId":42})",
         "invalid args `userId` for command `pending_captures`: invalid type: integer `42`, "
         "expected a string"},
        {"acknowledge_captures", R"({"userId":"u","ids":"a"})",
         "invalid args `ids` for command `acknowledge_captures`: invalid type: string \"a\", "
         "expected a sequence"},
        {"acknowledge_captures", R"({"userId":"u","ids":["a",1]})",
         "invalid args `ids` for command `acknowledge_captures`: invalid type: integer `1`, "
         "expected a string"},
        {"set_native_reminder_enabled", R"({"userId":"u","enabled":"yes"})",
         "invalid args `enabled` for command `set_native_reminder_enabled`: invalid type: "
         "string \"yes\", expected a boolean"},
        {"sync_native_reminders", R"({"userId":"u","expiresAt":1.5,"locale":"en","jobs":[]})",
         "invalid args `expiresAt` for command `sync_native_reminders`: invalid type: floating "
         "point `1.5`, expected u64"},
        {"sync_native_reminders", R"({"userId":"u","expiresAt":-1,"locale":"en","jobs":[]})",
         "invalid args `expiresAt` for command `sync_native_reminders`: invalid value: integer "
         "`-1`, expected u64"},
        {"sync_native_reminders", R"({"userId":7,"locale":5})",
         "invalid args `userId` for command `sync_native_reminders`: invalid type: integer `7`, "
         "expected a string"},
        // Arguments are taken in order: expiresAt is missing before locale is looked at.
        {"sync_native_reminders", R"({"userId":null,"locale":5})",
         "invalid args `expiresAt` for command `sync_native_reminders`: command "
         "sync_native_reminders missing required key expiresAt"},
        {"set_capture_shortcut", R"({"state":"x","available":true})",
         "invalid args `shortcut` for command `set_capture_shortcut`: command "
         "set_capture_shortcut missing required key shortcut"},
        {"start_desktop_auth", R"({"challenge":"c"})",
         "invalid args `provider` for command `start_desktop_auth`: command start_desktop_auth "
         "missing required key provider"},
        {"open_billing", R"({"url":null})",
         "invalid args `url` for command `open_billing`: invalid type: null, expected a string"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(route(c.cmd, c.payload), refused(c.text)) << c.cmd << " " << c.payload;
    }
}

// Only the prefix is checked here, since the rest of the text comes from the reader of the nested
// account or job type.
TEST_F(Router, AccountAndJobRefusalsCarryTheReadersReason) {
    manage_states();
    auto account = route("set_capture_account", R"({"account":["id","name"]})");
    ASSERT_TRUE(account);
    EXPECT_FALSE(account->ok);
    EXPECT_EQ(account->body.rfind("invalid args `account` for command `set_capture_account`: ", 0),
              0u)
        << account->body;
    auto jobs = route("sync_native_reminders",
                      R"({"userId":"u","expiresAt":1,"locale":"en","jobs":[["a",1]]})");
    ASSERT_TRUE(jobs);
    EXPECT_FALSE(jobs->ok);
    EXPECT_EQ(jobs->body.rfind("invalid args `jobs` for command `sync_native_reminders`: ", 0), 0u)
        << jobs->body;
}

// A bytes payload carries no keys, so the first payload argument of pending_captures is refused
// with a text naming the bytes payload. No window label is set on this call.
TEST_F(Router, BytesPayloadIsRefusedForEveryPayloadArgument) {
    manage_states();
    shell::Invocation call;
    call.command = "pending_captures";
    call.bytes = std::vector<uint8_t>{1, 2, 3};
    call.app = &app_;
    std::optional<Answer> answer;
    call.respond = [&](bool ok, std::string body) { answer = Answer{ok, std::move(body)}; };
    EXPECT_TRUE(route_command(call));
    EXPECT_EQ(answer, refused("invalid args `userId` for command `pending_captures`: command "
                              "pending_captures expected a value for key userId but the IPC "
                              "call used a bytes payload"));
    // A command without payload arguments does not mind.
    call.command = "desktop_auth_available";
    EXPECT_TRUE(route_command(call));
    EXPECT_EQ(answer, (Answer{true, "null"}));
}

// Without manage_states, the refusal names the missing state's field and the command. After
// registering only the store, capture_shortcut still lacks its availability state and
// native_reminder_status lacks the reminder state.
TEST_F(Router, UnregisteredStateIsNamedWithKeyAndCommand) {
    EXPECT_EQ(route("capture_context", "{}"),
              refused("state not managed for field `state` on command `capture_context`"));
    app_.state().manage(std::make_shared<Guarded<store::Store>>());
    EXPECT_EQ(route("capture_shortcut", "{}"),
              refused("state not managed for field `available` on command `capture_shortcut`"));
    EXPECT_EQ(route("native_reminder_status", R"({"userId":"u"})"),
              refused("state not managed for field `state` on command `native_reminder_status`"));
}

// Both guards are marked broken, yet bad arguments still get the argument refusal, which shows
// that arguments are read before any lock. Only calls with good arguments reach the body and see
// capture_busy or reminders_busy.
TEST_F(Router, ArgumentRefusalComesBeforeAnyLock) {
    manage_states();
    store_->mark_broken();
    reminders_->mark_broken();
    EXPECT_EQ(route("enqueue_capture", R"({"userId":"u"})"),
              refused("invalid args `task` for command `enqueue_capture`: command "
                      "enqueue_capture missing required key task"));
    EXPECT_EQ(route("set_capture_shortcut", "{}"),
              refused("invalid args `shortcut` for command `set_capture_shortcut`: command "
                      "set_capture_shortcut missing required key shortcut"));
    EXPECT_EQ(route("set_native_reminder_enabled", R"({"userId":"u"})"),
              refused("invalid args `enabled` for command `set_native_reminder_enabled`: "
                      "command set_native_reminder_enabled missing required key enabled"));
    // With good arguments the body runs and meets the broken lock.
    EXPECT_EQ(route("enqueue_capture", R"({"userId":"u","task":{}})"), refused("capture_busy"));
    EXPECT_EQ(route("native_reminder_status", R"({"userId":"u"})"), refused("reminders_busy"));
}

// An absent or null account is accepted. Keys the command does not read, including one named
// state, are ignored. capture_shortcut reports availability and the shortcut from freshly made
// state.
TEST_F(Router, OptionalAccountAndIgnoredKeys) {
    manage_states();
    EXPECT_EQ(route("set_capture_account", "{}"), (Answer{true, "null"}));
    EXPECT_EQ(route("set_capture_account", R"({"account":null,"state":"ignored"})"),
              (Answer{true, "null"}));
    EXPECT_EQ(route("capture_context", R"({"state":1,"extra":[1,2]})"), (Answer{true, "null"}));
    EXPECT_EQ(route("desktop_auth_available", R"({"anything":true})"), (Answer{true, "null"}));
    EXPECT_EQ(route("capture_shortcut", "{}"),
              (Answer{true, R"({"available":true,"shortcut":"Control+Shift+A"})"}));
}

// The fake window's fail hook makes show on main report an error. The router turns it into the
// fixed text window_failed rather than passing on the window system's message.
TEST_F(Router, WindowCommandsAnswerTheirErrors) {
    manage_states();
    EXPECT_EQ(route("show_capture", "{}"), (Answer{true, "null"}));
    EXPECT_TRUE(app_.fake_window("capture")->visible());
    app_.fake_window("main")->fail("show", "no display");
    EXPECT_EQ(route("show_planner", "{}"), refused("window_failed"));
}

}  // namespace
}  // namespace tolvane
