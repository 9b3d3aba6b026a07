/*
 * Tests for the window policy handlers that the shell calls. hide_on_close turns a close request
 * on either window into a hide. handle_run_event acts only on Reopen, by showing the "main"
 * window. handle_second_instance shows "main" from whatever thread it is called on. Showing the
 * planner means unminimize, show and focus, without centering.
 */
#include "app/window_policy.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/fake/fake_shell.h"

namespace tolvane::app {
namespace {

using shell::RunEvent;
using shell::WindowEvent;
using shell::fake::FakeApp;
using Ops = std::vector<std::string>;

// Sets only the kind, the only field these handlers are tested on.
RunEvent run_event(RunEvent::Kind kind) {
    RunEvent event;
    event.kind = kind;
    return event;
}

TEST(HideOnClose, CloseRequestHidesEitherWindow) {
    for (const char* label : {"main", "capture"}) {
        FakeApp app;
        shell::Lifecycle lifecycle;
        // Installing the handler in the lifecycle checks that it works when the shell routes a
        // close through request_close, not only when it is called directly.
        lifecycle.handlers.window_event = hide_on_close;
        app.set_lifecycle(lifecycle);
        auto window = app.add_window(label, true);
        app.request_close(label);
        EXPECT_FALSE(window->visible()) << label;
        EXPECT_EQ(window->operations(), Ops{"hide"}) << label;
    }
}

TEST(HideOnClose, OtherEventsAndFailedHidesLeaveTheWindowAsItWas) {
    FakeApp app;
    auto window = app.add_window("main", true);
    for (auto kind :
         {WindowEvent::Kind::Destroyed, WindowEvent::Kind::Focused, WindowEvent::Kind::Moved,
          WindowEvent::Kind::Resized, WindowEvent::Kind::Other}) {
        // None of these event kinds may cause any window operation.
        hide_on_close(app, *window, WindowEvent{kind});
    }
    EXPECT_TRUE(window->operations().empty());

    window->fail("hide", "cannot hide");
    // When hide fails, the error is swallowed and the window stays visible.
    hide_on_close(app, *window, WindowEvent{WindowEvent::Kind::CloseRequested});
    EXPECT_TRUE(window->visible());
}

TEST(RunEvents, ReopenShowsThePlannerWindowAndNothingElseActs) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    auto capture = app.add_window("capture", false);
    // None of the other run event kinds touches the planner or requests an exit.
    for (auto kind : {RunEvent::Kind::Ready, RunEvent::Kind::ExitRequested, RunEvent::Kind::Exit,
                      RunEvent::Kind::Other}) {
        handle_run_event(app, run_event(kind));
    }
    EXPECT_TRUE(planner->operations().empty());
    EXPECT_FALSE(app.exit_requested());

    handle_run_event(app, run_event(RunEvent::Kind::Reopen));
    EXPECT_TRUE(planner->visible());
    EXPECT_TRUE(planner->focused());
    EXPECT_EQ(planner->center_count(), 0);
    EXPECT_TRUE(capture->operations().empty());

    // Reopen while it is visible still brings it forward.
    handle_run_event(app, run_event(RunEvent::Kind::Reopen));
    EXPECT_EQ(planner->operations(),
              (Ops{"unminimize", "show", "focus", "unminimize", "show", "focus"}));
}

TEST(RunEvents, ReopenWithoutAPlannerWindowIsHarmless) {
    FakeApp app;
    // Without a "main" window the show fails quietly and nothing is sent.
    handle_run_event(app, run_event(RunEvent::Kind::Reopen));
    EXPECT_TRUE(app.sent_events().empty());
}

TEST(SecondInstance, OnlyShowsThePlannerWindowFromAWorkerThread) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    auto capture = app.add_window("capture", false);
    // Called off the main thread, the show is queued until run_pending runs it. The arguments, a
    // deep link among them, are ignored: no events, no opened URLs, and the capture window is
    // untouched.
    std::thread worker([&] {
        handle_second_instance(app, {"/usr/bin/tolvane", "tolvane://auth?code=x"}, "/elsewhere");
    });
    worker.join();
    app.run_pending();
    EXPECT_TRUE(planner->visible());
    EXPECT_EQ(planner->operations(), (Ops{"unminimize", "show", "focus"}));
    EXPECT_TRUE(capture->operations().empty());
    EXPECT_TRUE(app.sent_events().empty());
    EXPECT_TRUE(app.opened_urls().empty());
}

}  // namespace
}  // namespace tolvane::app
