/*
 * Tests for show_window and for the close, run-event and second-instance handlers. show_window
 * looks a window up by exact label. For "capture" it unminimizes, centers, shows and focuses the
 * window, then emits "capture-opened" to it. Any other window is unminimized, shown and focused
 * without centering and without an event. The first failing step stops the rest and returns
 * "window_failed", a missing label returns "window_missing", and off the main thread the steps are
 * queued on the event loop.
 */
#include "app/windows.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/fake/fake_shell.h"
#include "windows/show_window.h"

namespace tolvane::app {
namespace {

using shell::RunEvent;
using shell::WindowEvent;
using shell::fake::FakeApp;
using shell::fake::SentEvent;
using Ops = std::vector<std::string>;

// The one event expected per capture show: target "capture", name "capture-opened", payload
// "null".
const SentEvent kCaptureOpened{"capture", "capture-opened", "null"};

RunEvent run_event(RunEvent::Kind kind) {
    RunEvent event;
    event.kind = kind;
    return event;
}

TEST(ShowWindow, MissingLabelIsWindowMissingAndSendsNothing) {
    FakeApp app;
    app.add_window("capture");
    // Labels are compared exactly, so case, a trailing space and the empty label all miss.
    for (const char* label : {"settings", "Capture", "capture ", ""}) {
        Status s = show_window(app, label);
        ASSERT_FALSE(s.ok()) << label;
        EXPECT_EQ(s.error(), "window_missing") << label;
    }
    EXPECT_TRUE(app.sent_events().empty());
    EXPECT_TRUE(app.fake_window("capture")->operations().empty());
}

TEST(ShowWindow, CaptureIsRestoredCenteredShownFocusedThenToldItOpened) {
    FakeApp app;
    auto capture = app.add_window("capture", false);
    // Starting minimized makes the unminimize step observable.
    capture->set_minimized(true);

    ASSERT_TRUE(show_window(app, "capture").ok());
    EXPECT_EQ(capture->operations(), (Ops{"unminimize", "center", "show", "focus"}));
    EXPECT_FALSE(capture->minimized());
    EXPECT_TRUE(capture->visible());
    EXPECT_TRUE(capture->focused());
    EXPECT_EQ(app.sent_events(), std::vector<SentEvent>{kCaptureOpened});

    // Already visible: centered again and told again.
    ASSERT_TRUE(show_window(app, "capture").ok());
    // Centering and the event repeat on every show, not only the first.
    EXPECT_EQ(capture->center_count(), 2);
    EXPECT_EQ(app.sent_events(), (std::vector<SentEvent>{kCaptureOpened, kCaptureOpened}));
}

TEST(ShowWindow, PlannerIsNeverCenteredAndGetsNoEvent) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    planner->set_minimized(true);
    ASSERT_TRUE(show_window(app, "main").ok());
    EXPECT_EQ(planner->operations(), (Ops{"unminimize", "show", "focus"}));
    EXPECT_EQ(planner->center_count(), 0);
    EXPECT_TRUE(planner->visible());
    EXPECT_TRUE(app.sent_events().empty());
}

TEST(ShowWindow, FirstFailingStepStopsTheRestAndSendsNoEvent) {
    struct Case {
        const char* label;
        const char* failing;
        // done lists the operations recorded before the failing one; the failing operation itself
        // is not recorded.
        Ops done;
    };
    const Case cases[] = {
        {"capture", "unminimize", {}},
        {"capture", "center", {"unminimize"}},
        {"capture", "show", {"unminimize", "center"}},
        {"capture", "focus", {"unminimize", "center", "show"}},
        {"main", "unminimize", {}},
        {"main", "show", {"unminimize"}},
        {"main", "focus", {"unminimize", "show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " failing " + c.failing);
        FakeApp app;
        auto window = app.add_window(c.label, false);
        // The shell's own words are replaced by the fixed code "window_failed".
        window->fail(c.failing, "the shell's own words");
        Status s = show_window(app, c.label);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error(), "window_failed");
        EXPECT_EQ(window->operations(), c.done);
        EXPECT_TRUE(app.sent_events().empty());
    }
}

TEST(ShowWindow, FailedDeliveryOfCaptureOpenedIsIgnored) {
    FakeApp app;
    auto capture = app.add_window("capture", false);
    // A failed emit does not fail the show, and the window still ends up visible.
    app.fail_emit_to("capture", "page gone");
    EXPECT_TRUE(show_window(app, "capture").ok());
    EXPECT_TRUE(capture->visible());
}

TEST(ShowWindow, OffTheMainThreadTheStepsRunOnTheLoopInOrder) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    // s starts as an error, so the check below proves the worker assigned the result.
    Status s = error("not run");
    std::thread worker([&] { s = show_window(app, "main"); });
    worker.join();
    EXPECT_TRUE(s.ok());
    // ok comes back before any operation has run, so here it only reports that the steps were
    // queued.
    EXPECT_TRUE(planner->operations().empty());
    app.run_pending();
    EXPECT_EQ(planner->operations(), (Ops{"unminimize", "show", "focus"}));
}

TEST(HideOnClose, CloseRequestHidesEitherWindow) {
    for (const char* label : {"main", "capture"}) {
        FakeApp app;
        shell::Lifecycle lifecycle;
        // The handler is installed in the lifecycle, so the close goes through the same path the
        // shell uses.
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
        // Only CloseRequested acts; every other kind leaves the operation log empty.
        hide_on_close(app, *window, WindowEvent{kind});
    }
    EXPECT_TRUE(window->operations().empty());

    window->fail("hide", "cannot hide");
    // The failed hide is not reported, and the window stays shown.
    hide_on_close(app, *window, WindowEvent{WindowEvent::Kind::CloseRequested});
    EXPECT_TRUE(window->visible());
}

TEST(RunEvents, ReopenShowsThePlannerWindowAndNothingElseActs) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    auto capture = app.add_window("capture", false);
    // None of these kinds touches the planner or requests an exit.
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
    // A Reopen with no "main" window sends nothing and does not fail the test.
    handle_run_event(app, run_event(RunEvent::Kind::Reopen));
    EXPECT_TRUE(app.sent_events().empty());
}

TEST(SecondInstance, OnlyShowsThePlannerWindowFromAWorkerThread) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    auto capture = app.add_window("capture", false);
    // From a worker thread the show is only queued until run_pending runs it. The deep link among
    // the arguments opens nothing and emits nothing.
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
