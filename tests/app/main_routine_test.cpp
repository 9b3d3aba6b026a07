/*
 * Tests the process entry. run_main gets fake backends, and the tests check the services, the key
 * and the context it hands the shell, the start-up effects and the installed handlers. Death and
 * exit tests cover a failed build, a failed start-up, a second launch and quitting while the
 * reminder thread runs. Fork-based checks cover prepare_process. Backends whose application ran
 * setup come from lasting_backend and are never freed.
 */
#include "app/main_routine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/window_policy.h"
#include "app_test_support.h"
#include "config/app_context.h"
#include "reminders/thread.h"
#include "store/store.h"
#include "support/clock.h"

namespace tolvane::app {
namespace {

using shell::Service;
using shell::fake::FakeBackend;

// The Z85 alphabet, used to check that the launch key contains only Z85 characters.
constexpr const char* kZ85 =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

// Backends whose application ran setup_app: the reminder thread keeps using it.
FakeBackend& lasting_backend() {
    static auto* kept = new std::vector<FakeBackend*>;
    kept->push_back(new FakeBackend);
    FakeBackend& backend = *kept->back();
    // Each build gets its own temporary folder with an "app.tolvane.planner" data directory, so
    // launches never share stored files.
    backend.on_build([](shell::fake::FakeApp& app) {
        std::string root = testing::make_temp_dir();
        std::string dir = root + "/app.tolvane.planner";
        mkdir(dir.c_str(), 0700);
        app.set_app_data_dir(dir);
    });
    return backend;
}

TEST(RunMain, AssemblesTheFiveServicesAndTheHandlersAndRunsStartUp) {
    FakeBackend& backend = lasting_backend();
    // The fake loop keeps running until quit, so run_main returns kStillRunning here. After the
    // tray's quit, backend.run() returns 0.
    EXPECT_EQ(run_main(backend), FakeBackend::kStillRunning);
    ASSERT_TRUE(backend.built());

    const auto& spec = backend.spec();
    EXPECT_EQ(spec.services,
              (std::vector<Service>{Service::Notification, Service::Opener, Service::DeepLink,
                                    Service::SingleInstance, Service::GlobalShortcut}));
    // 16 random bytes encoded as Z85 make 20 characters.
    ASSERT_EQ(spec.invoke_key.size(), 20u);
    EXPECT_EQ(spec.invoke_key.find_first_not_of(kZ85), std::string::npos);

    // The context is the built-in configuration.
    ASSERT_NE(spec.context, nullptr);
    ASSERT_EQ(spec.context->config.windows.size(), build_app_context().config.windows.size());
    EXPECT_EQ(spec.context->config.windows.at(0).label, "main");

    // Start-up ran at ready: both windows, the tray, the shortcut.
    auto& app = backend.app();
    EXPECT_EQ(app.window_labels(), (std::vector<std::string>{"capture", "main"}));
    EXPECT_TRUE(app.tray().has_value());
    EXPECT_TRUE(app.hotkey_registered(store::kDefaultShortcut));
    EXPECT_EQ(backend.service_log(),
              (std::vector<std::string>{"notification:Ready", "opener:Ready", "deep-link:Ready",
                                        "single-instance:Ready", "global-shortcut:Ready"}));

    // The installed handlers: close hides, reopen and second launch show the planner,
    // the shortcut shows the capture window, commands reach the router.
    auto planner = app.fake_window("main");
    auto capture = app.fake_window("capture");
    // A close request only hides the window. The second close returns it to hidden, so the
    // second-instance check starts from a hidden planner.
    app.request_close("main");
    EXPECT_FALSE(planner->visible());
    shell::RunEvent reopen;
    reopen.kind = shell::RunEvent::Kind::Reopen;
    app.deliver_run_event(reopen);
    EXPECT_TRUE(planner->visible());
    app.request_close("main");
    app.deliver_second_instance({"tolvane"}, "/");
    EXPECT_TRUE(planner->visible());
    EXPECT_TRUE(app.press_hotkey(store::kDefaultShortcut));
    EXPECT_TRUE(capture->visible());
    EXPECT_TRUE(spec.handlers.router);

    // Quitting from the tray ends the loop with 0.
    app.fire_menu_event("quit");
    EXPECT_EQ(backend.run(), 0);
}

TEST(RunMain, EveryLaunchMakesAFreshKey) {
    FakeBackend& first = lasting_backend();
    FakeBackend& second = lasting_backend();
    (void)run_main(first);
    (void)run_main(second);
    // Each run draws 16 new random bytes, so two launches differ.
    EXPECT_NE(first.spec().invoke_key, second.spec().invoke_key);
}

class RunMainDeathTest : public ::testing::Test {
  protected:
    // The threadsafe style re-runs the test binary for each death-test child. Those children start
    // threads, such as the reminder thread.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RunMainDeathTest, AFailedBuildIsReportedAndAborts) {
    // prepare_process runs first, so the failure report names the first thread 'main'.
    EXPECT_DEATH(
        {
            prepare_process();
            FakeBackend backend;
            backend.fail_build("no display");
            (void)run_main(backend);
        },
        "thread 'main' panicked at .*\nCould not start Tolvane desktop: no display\n");
}

TEST_F(RunMainDeathTest, AFailedStartUpIsReportedAndAborts) {
    EXPECT_DEATH(
        {
            prepare_process();
            FakeBackend& backend = lasting_backend();
            backend.on_build([](shell::fake::FakeApp& app) {
                app.set_app_data_dir(testing::make_temp_dir());
                // A store marked broken is placed in the state before setup. The expected text
                // shows setup failing with capture_busy.
                auto broken = std::make_shared<Guarded<store::Store>>();
                broken->mark_broken();
                app.state().manage(broken);
            });
            (void)run_main(backend);
        },
        "thread 'main' panicked at .*\n"
        "Failed to setup app: error encountered during setup hook: capture_busy\n");
}

// run_main must end the process with 0 itself when another instance runs. Returning would reach
// _Exit(3) and fail the test.
TEST_F(RunMainDeathTest, ASecondLaunchEndsWithZero) {
    EXPECT_EXIT(
        {
            FakeBackend backend;
            backend.set_other_instance_running(true);
            (void)run_main(backend);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

class RunMainThreadsDeathTest : public RunMainDeathTest {};

// Counts the fast clock's sleeps, one per reminder pass; it is shared with the detached thread.
std::atomic<int> passes{0};

// The program as the process entry runs it, its backend a local of this frame, quitting from
// the tray while reminder passes run back to back on its application.
[[noreturn]] void quit_during_reminder_passes() {
    // The account expires a day from now and one job came due a second ago, so every pass finds
    // work.
    const std::string dir = testing::make_temp_dir() + "/app.tolvane.planner";
    const std::string far = std::to_string(now_ms() + 86'400'000);
    const std::string due = std::to_string(now_ms() - 1000);
    mkdir(dir.c_str(), 0700);
    std::ofstream(dir + "/quick-capture.json")
        << R"({"account":{"id":"u","name":"Sam","locale":"en","timezone":"UTC","expiresAt":)" << far
        << R"(,"lists":[]},"captures":[],"shortcut":"Control+Shift+A"})";
    std::ofstream(dir + "/reminders.json") << R"({"userId":"u","enabled":true,"expiresAt":)" << far
                                           << R"(,"locale":"de","jobs":[{"id":"j","at":)" << due
                                           << R"(,"fingerprint":"f"}],"fired":[]})";
    FakeBackend backend;
    backend.on_build([dir](shell::fake::FakeApp& app) { app.set_app_data_dir(dir); });
    (void)run_main(backend);
    // The sleep only counts and yields, so passes run back to back.
    reminders::LoopClock fast{[] { return now_ms(); },
                              [](unsigned) {
                                  passes.fetch_add(1);
                                  std::this_thread::yield();
                              }};
    // The app belongs to this frame's backend. The function never returns, because end_process
    // ends the process, so the app stays alive while the detached thread runs.
    std::thread([&app = backend.app(), fast] { reminders::run_reminder_loop(app, fast); }).detach();
    while (passes.load() < 20) std::this_thread::yield();
    backend.app().fire_menu_event("quit");
    end_process(backend.run());
}

// Ending the process must not destroy what a reminder pass is using; the sanitizer builds
// report it when it does.
TEST_F(RunMainThreadsDeathTest, QuitWhileReminderPassesRunEndsCleanlyWithZero) {
    // The outcome depends on timing, so the exit is tried 20 times.
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        EXPECT_EXIT(quit_during_reminder_passes(), ::testing::ExitedWithCode(0), "");
    }
}

// Each check runs in a child process, which exits 0 when all of it holds.
void expect_child_succeeds(void (*body)()) {
    // The child runs body and exits 0 when every check holds. A failing check exits with its own
    // number, which the parent reports. _Exit skips the child's exit handlers and test teardown.
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        body();
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check number " << WEXITSTATUS(status);
}

// Matches when fd is a character device with the same device number as /dev/null.
bool is_dev_null(int fd) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat("/dev/null", &b) == 0 && a.st_rdev == b.st_rdev &&
           S_ISCHR(a.st_mode);
}

TEST(PrepareProcess, ReopensClosedStandardDescriptorsOnDevNull) {
    expect_child_succeeds([] {
        // Only 0 and 2 are closed, so prepare_process must reopen exactly the closed descriptors.
        close(0);
        close(2);
        prepare_process();
        if (!is_dev_null(0)) std::_Exit(1);
        if (!is_dev_null(2)) std::_Exit(2);
        if (is_dev_null(1)) std::_Exit(3);  // left alone: it was open
        // The reopened descriptor must be read-write.
        if ((fcntl(0, F_GETFL) & O_ACCMODE) != O_RDWR) std::_Exit(4);
    });
    expect_child_succeeds([] {
        close(0);
        close(1);
        close(2);
        prepare_process();
        for (int fd = 0; fd <= 2; ++fd) {
            if (!is_dev_null(fd)) std::_Exit(10 + fd);
        }
        if (write(1, "x", 1) != 1) std::_Exit(20);  // output goes nowhere, and nothing fails
    });
}

TEST(PrepareProcess, IgnoresSigpipeAndKeepsTheProcessName) {
    expect_child_succeeds([] {
        // 16 bytes is the thread-name limit, including the terminating NUL.
        char before[16] = {0};
        if (pthread_getname_np(pthread_self(), before, sizeof before) != 0) std::_Exit(1);
        prepare_process();
        // The first thread is "main" in fault reports only: renaming it in the system
        // would rename the whole process in ps and pgrep.
        char name[16] = {0};
        if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) std::_Exit(1);
        if (std::strcmp(name, before) != 0) std::_Exit(2);
        struct sigaction action;
        if (sigaction(SIGPIPE, nullptr, &action) != 0) std::_Exit(3);
        if (action.sa_handler != SIG_IGN) std::_Exit(4);
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(5);
        close(fds[0]);
        // With SIGPIPE ignored, writing to a pipe with no reader fails with EPIPE instead of
        // killing the child.
        if (write(fds[1], "x", 1) != -1 || errno != EPIPE) std::_Exit(6);
    });
}

}  // namespace
}  // namespace tolvane::app
