/*
 * Drives show_window against a fake application and checks which window steps run, in what order,
 * and when the "capture-opened" event is sent. The capture window is unminimized, centered, shown
 * and focused, then told it opened; the "main" window skips centering and the event. A failing
 * step stops the rest, and a call from another thread only queues the steps on the loop.
 */
#include "windows/show_window.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/fake/fake_shell.h"

namespace tolvane {
namespace {

using shell::fake::FakeApp;
using shell::fake::SentEvent;
using Ops = std::vector<std::string>;

// The event goes to the capture window with a JSON null payload.
const SentEvent kCaptureOpened{"capture", "capture-opened", "null"};

TEST(ShowWindow, MissingLabelIsWindowMissingAndSendsNothing) {
    FakeApp app;
    app.add_window("capture");
    // Labels match exactly: a case change, a trailing space or an empty label all count as
    // missing.
    for (const char* label : {"settings", "Capture", "capture ", ""}) {
        Status s = show_window(app, label);
        ASSERT_FALSE(s.ok()) << label;
        EXPECT_EQ(s.error(), "window_missing") << label;
    }
    EXPECT_TRUE(app.sent_events().empty());
    // The existing window is left untouched when another label is asked for.
    EXPECT_TRUE(app.fake_window("capture")->operations().empty());
}

TEST(ShowWindow, CaptureIsRestoredCenteredShownFocusedThenToldItOpened) {
    FakeApp app;
    auto capture = app.add_window("capture", false);
    capture->set_minimized(true);

    ASSERT_TRUE(show_window(app, "capture").ok());
    // Centering comes after unminimizing and before showing.
    EXPECT_EQ(capture->operations(), (Ops{"unminimize", "center", "show", "focus"}));
    EXPECT_FALSE(capture->minimized());
    EXPECT_TRUE(capture->visible());
    EXPECT_TRUE(capture->focused());
    EXPECT_EQ(app.sent_events(), std::vector<SentEvent>{kCaptureOpened});

    // Already visible: centered again and told again.
    ASSERT_TRUE(show_window(app, "capture").ok());
    // A second call centers once more rather than skipping a visible window.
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
        Ops done;
    };
    // Each done list holds the steps that ran before the failing one; "main" has no center step to
    // fail.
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
        // The shell's message is not passed on; the status carries only "window_failed".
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
    // Delivery to the page fails, yet the window still counts as shown.
    app.fail_emit_to("capture", "page gone");
    EXPECT_TRUE(show_window(app, "capture").ok());
    EXPECT_TRUE(capture->visible());
}

TEST(ShowWindow, OffTheMainThreadTheStepsRunOnTheLoopInOrder) {
    FakeApp app;
    auto planner = app.add_window("main", false);
    // Starting from an error means an ok status proves the worker's call set it.
    Status s = error("not run");
    std::thread worker([&] { s = show_window(app, "main"); });
    worker.join();
    EXPECT_TRUE(s.ok());
    // The call returned before any step ran; the steps wait on the fake's loop until run_pending.
    EXPECT_TRUE(planner->operations().empty());
    app.run_pending();
    EXPECT_EQ(planner->operations(), (Ops{"unminimize", "show", "focus"}));
}

}  // namespace
}  // namespace tolvane
