/*
 * Exercises the shell bridge end to end through a fake app. A page posts a message carrying the
 * key, a command name, a payload kind and its payload. The bridge checks the call against an
 * access table keyed on window label and page origin, then hands it to route_command or to the
 * shell's own plugin handlers. The tests pin that a wrong key gets no answer, that every keyed
 * message gets exactly one, which commands each page reaches and from which origin, and how a
 * pending navigation affects those rights. Later tests cover the injected page scripts, events
 * carrying precomputed answers, and the escaping of script and reply text.
 */
#include "shell/bridge/bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "config/app_context.h"
#include "router/router.h"
#include "shell/fake/fake_shell.h"
#include "shell/local_pages.h"
#include "shell/window_size.h"
#include "store/store.h"

namespace tolvane::shell {
namespace {

using fake::Answer;
using fake::FakeApp;

// The context is const, so one instance built on first use serves every FakeApp in this file.
std::shared_ptr<const AppContext> context() {
    static const auto built = std::make_shared<const AppContext>(build_app_context());
    return built;
}

// The planner window's usual page: the configured planner origin with an /app path.
const std::string kPlannerPage = std::string(build_settings::kPlannerOrigin) + "/app";

// Both windows with their usual pages; every call reaches the real router.
class BridgeCalls : public ::testing::Test {
  protected:
    // Every message must begin with this key. Calls that pass the access table reach
    // route_command. main starts on the planner page, and capture is marked local.
    BridgeCalls() : app_(context(), "0123456789abcdefghij", route_command) {
        app_.add_window("main", true, CallOrigin{false, kPlannerPage});
        app_.add_window("capture", false, CallOrigin{true, ""});
    }

    // True when the call passed the access check (any answer but the refusal).
    bool passes(const std::string& label, const std::string& cmd, const CallOrigin& origin) {
        // Posts an empty JSON object. Any answer other than the ACL refusal counts as passing, so
        // a router refusal for missing arguments still passes.
        auto answer = app_.call(label, cmd, "{}", origin);
        EXPECT_TRUE(answer) << cmd;
        return answer && answer->body != "Command " + cmd + " not allowed by ACL";
    }

    FakeApp app_;
};

// The key must match exactly. An empty key, one letter in the wrong case, one character short, one
// extra, a leading space, a JSON envelope, plain text and an empty message each get no answer.
TEST_F(BridgeCalls, WrongOrMissingKeyGetsNoAnswerAndRunsNothing) {
    const CallOrigin local{true, ""};
    for (const char* message :
         {"\nshow_planner\na{}", "0123456789abcdefghiJ\nshow_planner\na{}",
          "0123456789abcdefghi\nshow_planner\na{}", "0123456789abcdefghij0\nshow_planner\na{}",
          " 0123456789abcdefghij\nshow_planner\na{}",
          R"({"key":"0123456789abcdefghij","cmd":"show_planner"})", "not json", ""}) {
        EXPECT_FALSE(app_.post("capture", message, local)) << message;
    }
    // show_planner would act on the main window, so its empty operation log shows that none of
    // these messages ran.
    EXPECT_TRUE(app_.fake_window("main")->operations().empty());
    // The right key in the same message is answered.
    auto answer =
        app_.post("capture", "0123456789abcdefghij\nplugin:window|start_dragging\na{}", local);
    EXPECT_EQ(answer, (Answer{true, "null"}));
}

// Hostile messages with the right key: each gets exactly one answer (the fake faults on a
// second), the key and command being read before the arguments.
TEST_F(BridgeCalls, EveryCallWithTheKeyIsAnsweredOnce) {
    const std::string key = "0123456789abcdefghij";
    const std::string listen = key + "\nplugin:event|listen\n";
    const std::string listen_refused = "invalid args `event` for command `plugin:event|listen`: ";
    // nested(n) gives n opening brackets followed by n closing ones, an array nested n deep.
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string label;
        std::string message;
        bool ok;
        std::string answer;  // the whole answer, or its start when it ends in ": "
    };
    const std::vector<Case> cases = {
        // A lone surrogate, as JSON.stringify writes it.
        {"capture", listen + R"(a{"event":"\ud800","handler":1})", false, listen_refused},
        // The refusal names the argument whose value cannot be read, whichever is read first.
        {"capture", listen + R"(a{"event":"e","handler":1,"x":"\udc00"})", false,
         "invalid args `x` for command `plugin:event|listen`: "},
        {"main", key + "\nstart_desktop_auth\n" + R"(a{"provider":"\ud800","challenge":"c"})",
         false, "invalid args `provider` for command `start_desktop_auth`: "},
        {"main", key + "\nstart_desktop_auth\n" + R"(a{"provider":"p","challenge":["\ud800"]})",
         false, "invalid args `challenge` for command `start_desktop_auth`: "},
        {"capture", listen + R"(a{"event":"e","handler":1,)", false, listen_refused},
        // The nesting limit counts the arguments alone: the object and 126 arrays pass.
        {"capture", listen + R"(a{"event":"e","handler":1,"x":)" + nested(126) + "}", true, "1"},
        {"capture", listen + R"(a{"event":"e","handler":2,"x":)" + nested(127) + "}", false,
         "invalid args `x` for command `plugin:event|listen`: recursion limit exceeded"},
        {"capture", key + "\nplugin:opener|open_url\na" + std::string(5000, '['), false,
         "Command plugin:opener|open_url not allowed by ACL"},
        // Unreadable argument texts; a command that takes no arguments reads none.
        {"capture", listen + "a{\"event\":", false, listen_refused},
        {"capture", listen + "aundefined", false, listen_refused},
        {"capture", listen + R"(a{"event":"e","handler":1})" + '\0', false,
         listen_refused + "NUL byte in the text"},
        // Mistyped arguments; a negative handler id is the wrong type, not a value out of range.
        {"capture", listen + R"(a{"event":1,"handler":1})", false,
         listen_refused + "invalid type: integer `1`, expected a string"},
        {"capture", listen + R"(a{"event":"e","handler":-1})", false,
         "invalid args `handler` for command `plugin:event|listen`: invalid type: integer `-1`, "
         "expected u64"},
        {"capture", key + "\nplugin:event|unlisten\n" + R"(a{"event":"e","eventId":1.5})", false,
         "invalid args `eventId` for command `plugin:event|unlisten`: invalid type: floating "
         "point `1.5`, expected u64"},
        {"capture", key + "\nplugin:window|start_dragging\na{", true, "null"},
        {"capture", key + "\nplugin:window|start_dragging\na", true, "null"},
        // Broken envelopes.
        {"capture", key, false, "invalid bridge message: no command name"},
        {"capture", key + "\nplugin:window|start_dragging", false,
         "invalid bridge message: no command name"},
        {"capture", key + "\nplugin:window|start_dragging\n", false,
         "invalid bridge message: unknown payload kind"},
        {"capture", key + "\nplugin:window|start_dragging\n{}", false,
         "invalid bridge message: unknown payload kind"},
        {"capture", listen + "b[1,256]", false,
         "invalid bridge message: bytes must be a list of byte values"},
        {"capture", listen + "b[1,2]", false,
         listen_refused + "command plugin:event|listen expected a value for key event but the "
                          "IPC call used a bytes payload"},
        // The command is everything between the first and the last line feed.
        {"capture", key + "\nplugin:window|start\n_dragging\na{}", false,
         "Command plugin:window|start\n_dragging not allowed by ACL"},
    };
    for (const Case& c : cases) {
        // Capture's calls are marked local and main's come from the planner page, so each window
        // calls from its usual origin.
        auto answer = app_.post(c.label, c.message, CallOrigin{c.label == "capture", kPlannerPage});
        ASSERT_TRUE(answer) << c.message.substr(0, 120);
        EXPECT_EQ(answer->ok, c.ok) << c.message.substr(0, 120) << " -> " << answer->body;
        // An expected answer ending in ": " is only a prefix, because the rest is the argument
        // reader's own wording.
        if (c.answer.ends_with(": ")) {
            EXPECT_TRUE(answer->body.starts_with(c.answer)) << answer->body;
        } else {
            EXPECT_EQ(answer->body, c.answer) << c.message.substr(0, 120);
        }
    }
    // The one accepted listen call left capture listening for event e.
    EXPECT_TRUE(app_.bridge().listening("capture", "e"));
}

// Every command in both lists, plus commands neither page may call, is tried for all four pairings
// of window and origin. Each window passes only its own list, and only from its usual origin. A
// command in both lists, such as capture_shortcut, must pass for both windows.
TEST_F(BridgeCalls, EachPageReachesExactlyItsCommands) {
    const std::set<std::string> capture = {
        "capture_context",       "enqueue_capture",       "hide_capture",
        "show_planner",          "capture_shortcut",      "set_capture_shortcut",
        "plugin:event|listen",   "plugin:event|unlisten", "plugin:window|start_dragging",
        "plugin:window|set_size"};
    const std::set<std::string> planner = {"set_capture_account",
                                           "pending_captures",
                                           "acknowledge_captures",
                                           "show_capture",
                                           "capture_shortcut",
                                           "set_capture_shortcut",
                                           "native_reminder_status",
                                           "set_native_reminder_enabled",
                                           "sync_native_reminders",
                                           "desktop_auth_available",
                                           "start_desktop_auth",
                                           "open_billing",
                                           "plugin:event|listen",
                                           "plugin:event|unlisten",
                                           "plugin:window|start_dragging",
                                           "plugin:notification|is_permission_granted",
                                           "plugin:notification|request_permission"};
    std::set<std::string> every = capture;
    every.insert(planner.begin(), planner.end());
    every.insert({"plugin:event|emit", "plugin:event|emit_to", "plugin:opener|open_url",
                  "plugin:global-shortcut|register", "plugin:deep-link|get_current",
                  "plugin:notification|notify", "plugin:window|show", "plugin:window|close",
                  "no_such_command"});

    // Capture's usual origin is local and main's is the planner page; the crossed pairings are
    // expected to pass nothing.
    const CallOrigin local{true, ""};
    const CallOrigin remote{false, kPlannerPage};
    for (const std::string& cmd : every) {
        EXPECT_EQ(passes("capture", cmd, local), capture.count(cmd) == 1) << cmd;
        EXPECT_EQ(passes("main", cmd, remote), planner.count(cmd) == 1) << cmd;
        EXPECT_FALSE(passes("main", cmd, local)) << cmd;
        EXPECT_FALSE(passes("capture", cmd, remote)) << cmd;
    }
}

// A foreign host or a longer host that merely starts with the planner host loses every right. For
// an https planner origin, so do plain http and a different port.
TEST_F(BridgeCalls, PlannerPageElsewhereIsRefusedEverything) {
    auto url = parse_url(build_settings::kPlannerOrigin);
    // The look-alike addresses are built from the configured origin's host, so it must have one.
    ASSERT_TRUE(url.ok() && url->host);
    std::vector<std::string> elsewhere = {"https://elsewhere.example/app",
                                          "https://" + *url->host + ".elsewhere.example/app"};
    if (url->scheme == "https") {
        elsewhere.push_back("http://" + *url->host + "/app");
        elsewhere.push_back("https://" + *url->host + ":8443/app");
    }
    for (const std::string& page : elsewhere) {
        for (const char* cmd : {"pending_captures", "plugin:event|listen", "capture_shortcut"}) {
            EXPECT_EQ(app_.call("main", cmd, "{}", CallOrigin{false, page}),
                      (Answer{false, std::string("Command ") + cmd + " not allowed by ACL"}))
                << page << " " << cmd;
        }
    }
    // Any path, query or fragment on the planner origin passes.
    EXPECT_TRUE(
        passes("main", "desktop_auth_available",
               CallOrigin{false, std::string(build_settings::kPlannerOrigin) + "/x/y?z=1#w"}));
}

// A navigation moves the view's address at once, but the page that posts stays the old one
// until the new one commits: its calls keep the old page's rights and get none of the next.
TEST_F(BridgeCalls, APendingNavigationKeepsTheCommittedPagesRights) {
    // The capture window's usual page: the local page scheme and host with index.html.
    const std::string local = std::string(kPageScheme) + "://" + kPageHost + "/index.html";
    const std::string elsewhere = "https://elsewhere.example/app";
    struct Case {
        const char* label;
        std::string from, to;
        const char* command;  // allowed to the window's usual page only
    };
    const std::vector<Case> cases = {
        {"main", kPlannerPage, elsewhere, "desktop_auth_available"},
        {"main", elsewhere, kPlannerPage, "desktop_auth_available"},
        {"capture", local, kPlannerPage, "show_planner"},
        {"capture", elsewhere, local, "show_planner"},
    };
    for (const Case& c : cases) {
        auto window = app_.fake_window(c.label);
        // Rights follow the committed page. Starting from the usual page, a call is allowed while
        // the navigation is pending and refused after commit; starting elsewhere, the reverse. For
        // example, main going from the planner page to elsewhere is allowed, then refused.
        const bool from_usual = c.from == (c.label == std::string("main") ? kPlannerPage : local);
        auto allowed = [&] {
            auto answer = app_.call(c.label, c.command);
            EXPECT_TRUE(answer) << c.command;
            return answer &&
                   answer->body != std::string("Command ") + c.command + " not allowed by ACL";
        };
        window->load_page(c.from);
        // The view already reports the new address, but the next call must still be judged by the
        // page that committed.
        ASSERT_TRUE(window->start_navigation(c.to));
        EXPECT_EQ(window->view_uri(), c.to);
        EXPECT_EQ(allowed(), from_usual) << c.from << " -> " << c.to << " pending";
        window->commit_navigation();
        EXPECT_EQ(allowed(), !from_usual) << c.from << " -> " << c.to << " committed";
    }
}

// A call the window's page may not make gets the ACL refusal. A call the table allows but nothing
// handles gets "not found". Calls that reach the router get its own wording.
TEST_F(BridgeCalls, RefusalAndNotFoundTexts) {
    EXPECT_EQ(app_.call("capture", "pending_captures", R"({"userId":"u"})"),
              (Answer{false, "Command pending_captures not allowed by ACL"}));
    EXPECT_EQ(app_.call("main", "enqueue_capture", "{}"),
              (Answer{false, "Command enqueue_capture not allowed by ACL"}));
    // A command the table allows but no router takes.
    FakeApp no_router(context(), "k");
    no_router.add_window("main", true, CallOrigin{false, kPlannerPage});
    EXPECT_EQ(no_router.call("main", "desktop_auth_available"),
              (Answer{false, "Command desktop_auth_available not found"}));
    // Allowed program commands reach the router and its wording.
    EXPECT_EQ(app_.call("main", "desktop_auth_available"), (Answer{true, "null"}));
    EXPECT_EQ(app_.call("main", "pending_captures", R"({"userId":"u"})"),
              (Answer{false, "state not managed for field `state` on command `pending_captures`"}));
    // Registering the store moves pending_captures past the state refusal, so the mistyped userId
    // is refused in the router's own wording.
    app_.state().manage(std::make_shared<Guarded<store::Store>>());
    EXPECT_EQ(app_.call("main", "pending_captures", R"({"userId":1})"),
              (Answer{false,
                      "invalid args `userId` for command `pending_captures`: invalid type: "
                      "integer `1`, expected a string"}));
}

// The shell answers the notification permission calls itself, with true and "granted".
TEST_F(BridgeCalls, ShellCommands) {
    EXPECT_EQ(app_.call("main", "plugin:notification|is_permission_granted"),
              (Answer{true, "true"}));
    EXPECT_EQ(app_.call("main", "plugin:notification|request_permission"),
              (Answer{true, "\"granted\""}));

    // Sizes are taken as given, fractions included: a height of 412.5 is stored as 412.5.
    EXPECT_EQ(app_.call("capture", "plugin:window|set_size", R"({"width":528,"height":412.5})"),
              (Answer{true, "null"}));
    auto capture = app_.fake_window("capture");
    EXPECT_EQ(capture->width(), 528);
    EXPECT_EQ(capture->height(), 412.5);
    EXPECT_EQ(app_.call("capture", "plugin:window|set_size", R"({"width":528})"),
              (Answer{false,
                      "invalid args `height` for command `plugin:window|set_size`: command "
                      "plugin:window|set_size missing required key height"}));
    // A string width and a negative width are refused like any other mistyped argument.
    EXPECT_FALSE(app_.call("capture", "plugin:window|set_size", R"({"width":"x","height":1})")->ok);
    EXPECT_FALSE(app_.call("capture", "plugin:window|set_size", R"({"width":-1,"height":1})")->ok);

    // Sides the window system cannot hold, in device pixels: refused, and the size kept.
    const std::string refused = "invalid args `width` for command `plugin:window|set_size`: ";
    const std::string too_big = " device pixels";
    struct SizeCase {
        int scale;
        std::string args;
        std::string answer;  // empty: accepted
    };
    // Each case first sets the window to 480 by 300 at the case's scale, so a refused call can be
    // shown to keep that size. The scale is set back to 1 at the end.
    auto check_sizes = [&](const std::vector<SizeCase>& cases) {
        for (const SizeCase& c : cases) {
            capture->set_scale_factor(c.scale);
            ASSERT_EQ(
                app_.call("capture", "plugin:window|set_size", R"({"width":480,"height":300})"),
                (Answer{true, "null"}));
            auto answer = app_.call("capture", "plugin:window|set_size", c.args);
            if (c.answer.empty()) {
                EXPECT_EQ(answer, (Answer{true, "null"})) << c.args;
            } else {
                EXPECT_EQ(answer, (Answer{false, c.answer})) << c.args;
                EXPECT_EQ(capture->width(), 480) << c.args;
                EXPECT_EQ(capture->height(), 300) << c.args;
            }
        }
        capture->set_scale_factor(1);
    };
    // Limits are in device pixels, while the texts quote the value as sent. At scale 2, a width of
    // 16383 is 32766 device pixels and is accepted, but 16384 is 32768 and is refused with a limit
    // of 32767. Floating values appear in the text as the reader formats them, for example 1e12 as
    // 1000000000000.0.
    const std::vector<SizeCase> sizes = {
        {1, R"({"width":32767,"height":32767})", ""},
        {1, R"({"width":32768,"height":300})",
         refused + "invalid value: integer `32768`, expected a window side of at most 32767" +
             too_big},
        {1, R"({"width":2147483647,"height":300})",
         refused + "invalid value: integer `2147483647`, expected a window side of at most 32767" +
             too_big},
        {1, R"({"width":1e12,"height":300})",
         refused +
             "invalid value: floating point `1000000000000.0`, expected a window side of at "
             "most 32767" +
             too_big},
        {1, R"({"width":480,"height":1e300})",
         "invalid args `height` for command `plugin:window|set_size`: invalid value: floating "
         "point `1e300`, expected a window side of at most 32767" +
             too_big},
        {2, R"({"width":16383,"height":300})", ""},
        {2, R"({"width":16384,"height":300})",
         refused + "invalid value: integer `16384`, expected a window side of at most 32767" +
             too_big},
    };
    check_sizes(sizes);

    // A screen smaller than X11's limit: the largest size it shows is the largest accepted.
    const std::string tall = "invalid args `height` for command `plugin:window|set_size`: ";
    const std::vector<SizeCase> on_screen = {
        {1, R"({"width":1280,"height":800})", ""},
        {1, R"({"width":32767,"height":32767})",
         refused + "invalid value: integer `32767`, expected a window side of at most 1280" +
             too_big},
        {1, R"({"width":1281,"height":800})",
         refused + "invalid value: integer `1281`, expected a window side of at most 1280" +
             too_big},
        {1, R"({"width":1280,"height":800.5})",
         tall + "invalid value: floating point `800.5`, expected a window side of at most 800" +
             too_big},
        {2, R"({"width":640,"height":400})", ""},
        {2, R"({"width":640,"height":401})",
         tall + "invalid value: integer `401`, expected a window side of at most 800" + too_big},
    };
    // A largest size of 1280 by 800 becomes the limit for each side. At scale 2, a height of 400
    // is exactly 800 device pixels and passes, while 401 is 802 and is refused with a limit of
    // 800.
    capture->set_largest_size({1280, 800});
    check_sizes(on_screen);
    // Puts both sides back to kMaxWindowSide so later calls see the general limit again.
    capture->set_largest_size({kMaxWindowSide, kMaxWindowSide});

    // A successful drag is counted on the window. Once the fake is set to fail, the window
    // system's own message comes back as the refusal, unlike the router's window commands, which
    // answer window_failed.
    EXPECT_EQ(app_.call("main", "plugin:window|start_dragging"), (Answer{true, "null"}));
    EXPECT_EQ(app_.fake_window("main")->drag_count(), 1);
    app_.fake_window("main")->fail("start_dragging", "no pointer grab");
    EXPECT_EQ(app_.call("main", "plugin:window|start_dragging"),
              (Answer{false, "no pointer grab"}));
}

// Listening answers with the handler id. emit_to records all three events in sent_events, but only
// the event capture listens for is delivered. Unlisten with the same id stops delivery and clears
// the listening flag. A listen call without a handler, or with a numeric event, is refused.
TEST_F(BridgeCalls, EventsReachOnlyListeningPages) {
    auto listened =
        app_.call("capture", "plugin:event|listen", R"({"event":"capture-opened","handler":7})");
    EXPECT_EQ(listened, (Answer{true, "7"}));
    ASSERT_TRUE(app_.emit_to("capture", "capture-opened", JsonValue(nullptr)).ok());
    ASSERT_TRUE(app_.emit_to("capture", "capture-account-changed", JsonValue(nullptr)).ok());
    ASSERT_TRUE(app_.emit_to("main", "capture-opened", JsonValue(nullptr)).ok());
    EXPECT_EQ(app_.sent_events().size(), 3u);
    EXPECT_EQ(app_.delivered_events("capture"),
              (std::vector<fake::SentEvent>{{"capture", "capture-opened", "null"}}));
    EXPECT_TRUE(app_.delivered_events("main").empty());

    EXPECT_EQ(
        app_.call("capture", "plugin:event|unlisten", R"({"event":"capture-opened","eventId":7})"),
        (Answer{true, "null"}));
    app_.clear_sent_events();
    ASSERT_TRUE(app_.emit_to("capture", "capture-opened", JsonValue(nullptr)).ok());
    EXPECT_TRUE(app_.delivered_events("capture").empty());
    EXPECT_FALSE(app_.bridge().listening("capture", "capture-opened"));

    EXPECT_FALSE(app_.call("capture", "plugin:event|listen", R"({"event":"x"})")->ok);
    EXPECT_FALSE(app_.call("capture", "plugin:event|listen", R"({"event":1,"handler":1})")->ok);
}

// The message a delivery script hands to the page's bridge.
JsonValue delivered(const std::string& script) {
    // Delivery scripts call __deliver only when the bridge global exists, and the message is the
    // JSON between the call's opening parenthesis and the closing ");".
    const std::string head = "window.__TOLVANE_BRIDGE__&&window.__TOLVANE_BRIDGE__.__deliver(";
    EXPECT_EQ(script.rfind(head, 0), 0u) << script;
    EXPECT_EQ(script.substr(script.size() - 2), ");") << script;
    // Drops the head and the two closing characters before parsing what is left.
    return JsonValue::parse(script.substr(head.size(), script.size() - head.size() - 2));
}

TEST_F(BridgeCalls, EventsCarryTheRepliesThePagesCallsWouldGet) {
    const PageCall capture{"", "capture", "capture", CallOrigin{true, ""}};
    const PageCall planner{"", "main", "main", CallOrigin{false, kPlannerPage}};
    const JsonValue none(nullptr);
    // Commands registered with answer_with are run at delivery, and their replies ride along with
    // that window's event. Two registrations for the same window and event combine, which gives
    // three answers.
    app_.bridge().answer_with("capture", "capture-opened",
                              {"capture_context", "plugin:window|start_dragging"});
    app_.bridge().answer_with("capture", "capture-opened", {"pending_captures"});

    JsonValue message =
        delivered(app_.bridge().delivery_script(app_, capture, "capture-opened", none));
    EXPECT_EQ(message["event"], "capture-opened");
    EXPECT_EQ(message["payload"], none);
    // The router's and the shell's own replies, and the access table's refusal, as the
    // page's calls would get them then.
    JsonValue answers = message["answers"];
    // Each answer is the reply_text the same call would get at that moment: the router's state
    // refusal for capture_context, the shell's null for start_dragging, and the ACL refusal for
    // pending_captures, which capture may not call.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers["capture_context"],
              Bridge::reply_text(
                  false, "state not managed for field `state` on command `capture_context`"));
    EXPECT_EQ(answers["plugin:window|start_dragging"], Bridge::reply_text(true, "null"));
    EXPECT_EQ(answers["pending_captures"],
              Bridge::reply_text(false, "Command pending_captures not allowed by ACL"));
    // The listed commands really run, so the window records one drag.
    EXPECT_EQ(app_.fake_window("capture")->drag_count(), 1);

    // Made at each delivery, from the state of that moment.
    app_.state().manage(std::make_shared<Guarded<store::Store>>());
    message = delivered(app_.bridge().delivery_script(app_, capture, "capture-opened", none));
    EXPECT_EQ(message["answers"]["capture_context"], Bridge::reply_text(true, "null"));

    // Other events and other windows carry none.
    for (const auto& [page, event] :
         {std::pair{capture, "capture-account-changed"}, std::pair{planner, "capture-opened"}}) {
        EXPECT_EQ(app_.bridge().delivery_script(app_, page, event, none),
                  Bridge::event_script(event, none))
            << page.window_label << " " << event;
    }
}

// The handler keeps the respond callback instead of answering, so no reply exists when the script
// is built. The delivery then carries no answers and equals the plain event script, and calling
// the kept callback afterwards must not fail.
TEST(BridgeEventReplies, AReplyGivenAfterTheDeliveryIsLeftOut) {
    Respond later;
    FakeApp app(context(), "0123456789abcdefghij", [&later](Invocation& call) {
        later = call.respond;
        return true;
    });
    app.add_window("capture", false, CallOrigin{true, ""});
    app.bridge().answer_with("capture", "capture-opened", {"capture_context"});
    const PageCall capture{"", "capture", "capture", CallOrigin{true, ""}};
    EXPECT_EQ(app.bridge().delivery_script(app, capture, "capture-opened", JsonValue(nullptr)),
              Bridge::event_script("capture-opened", JsonValue(nullptr)));
    ASSERT_TRUE(later);
    later(true, "null");  // goes nowhere, and harms nothing
}

// page_scripts gives three scripts. The first carries the key as a JSON string, the label and the
// message handler name. The second has its windows placeholder filled with false and mentions the
// notification permission command. The third mentions open_url. The key holds a quote and a
// closing script tag to exercise escaping. In each script, the first __TOLVANE_ found, if any,
// must be the start of __TOLVANE_BRIDGE__.
TEST(BridgeScripts, CarryKeyLabelAndSwitch) {
    Bridge bridge("k\"ey</script>", nullptr);
    auto scripts = bridge.page_scripts("capture");
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_NE(scripts[0].find("var key = \"k\\\"ey</script>\";"), std::string::npos) << scripts[0];
    EXPECT_NE(scripts[0].find("var label = \"capture\";"), std::string::npos);
    EXPECT_NE(scripts[0].find(std::string("\"") + Bridge::kMessageHandler + "\""),
              std::string::npos);
    EXPECT_NE(scripts[0].find("__TOLVANE_BRIDGE__"), std::string::npos);
    EXPECT_EQ(scripts[1].find("__TEMPLATE_windows__"), std::string::npos);
    EXPECT_NE(scripts[1].find("var windows = false;"), std::string::npos);
    EXPECT_NE(scripts[1].find("plugin:notification|request_permission"), std::string::npos);
    EXPECT_NE(scripts[2].find("plugin:opener|open_url"), std::string::npos);
    for (const std::string& s : scripts)
        EXPECT_EQ(s.find("__TOLVANE_"), s.find("__TOLVANE_BRIDGE__"));
}

TEST(BridgeScripts, EventScriptAndReplyAreSafeText) {
    JsonValue payload = JsonValue::object();
    payload["text"] = "\xE2\x80\xA8</script>\"";
    std::string script = Bridge::event_script("desktop-auth-code", payload);
    EXPECT_EQ(script,
              "window.__TOLVANE_BRIDGE__&&window.__TOLVANE_BRIDGE__.__deliver({\"event\":"
              "\"desktop-auth-code\",\"payload\":{\"text\":\"\\u2028</script>\\\"\"}});");
    EXPECT_EQ(Bridge::reply_text(true, "{\"a\":1}"), "{\"ok\":true,\"value\":{\"a\":1}}");
    EXPECT_EQ(Bridge::reply_text(false, "Command x not allowed by ACL"),
              "{\"ok\":false,\"error\":\"Command x not allowed by ACL\"}");
}

}  // namespace
}  // namespace tolvane::shell
