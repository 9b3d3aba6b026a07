/*
 * Drives the application lifecycle through FakeBackend: build() takes an AppSpec, and run()
 * returns kStillRunning until app().exit() has been called, then returns the exit code. The tests
 * fix the order of setup, ready and exit across services and handlers. They also cover how launch
 * and hand-over links reach listeners, and how setup failures end the process with a panic report.
 * The last tests cover StateRegistry's first-wins rule and FakeApp's threading and hot-key rules,
 * where window calls made off the main thread wait in a queue until run_pending() runs them.
 */
#include "shell/lifecycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "config/app_context.h"
#include "shell/fake/fake_shell.h"

namespace tolvane::shell {
namespace {

using fake::FakeApp;
using fake::FakeBackend;

std::shared_ptr<const AppContext> context() {
    // The function-local static builds the context on the first call only; every later call shares
    // that one object.
    static const auto built = std::make_shared<const AppContext>(build_app_context());
    return built;
}

AppSpec spec_with(Handlers handlers) {
    AppSpec spec;
    spec.invoke_key = "key";
    // All five services are on, so each test gets the full set unless it removes one, as the
    // deep-link test does.
    spec.services = {Service::Notification, Service::Opener, Service::DeepLink,
                     Service::SingleInstance, Service::GlobalShortcut};
    spec.handlers = std::move(handlers);
    spec.context = context();
    return spec;
}

TEST(Lifecycle, ReadyCreatesOnlyTheCaptureWindowHiddenThenRunsSetupThenReady) {
    std::vector<std::string> order;
    Handlers h;
    h.setup = [&](App& app) {
        order.push_back("setup");
        // Inside setup the capture window already exists and main does not, so windows are created
        // before the setup hook runs.
        EXPECT_TRUE(app.window("capture"));
        EXPECT_FALSE(app.window("main"));
        return ok_status();
    };
    h.run_event = [&](App&, const RunEvent& e) {
        if (e.kind == RunEvent::Kind::Ready) order.push_back("ready");
    };
    FakeBackend backend;
    ASSERT_TRUE(backend.build(spec_with(h)).ok());
    EXPECT_EQ(backend.run(), FakeBackend::kStillRunning);
    EXPECT_EQ(order, (std::vector<std::string>{"setup", "ready"}));
    // After ready, capture is still the only window and it stays hidden.
    EXPECT_EQ(backend.app().window_labels(), std::vector<std::string>{"capture"});
    EXPECT_FALSE(backend.app().fake_window("capture")->visible());
    EXPECT_EQ(backend.service_log().front(), "notification:Ready");
}

TEST(Lifecycle, ExitGoesToServicesThenHandlerThenRemovesTray) {
    std::vector<std::string> handler_saw;
    Handlers h;
    h.setup = [](App&) { return ok_status(); };
    FakeBackend backend;
    h.run_event = [&](App& app, const RunEvent& e) {
        if (e.kind == RunEvent::Kind::Exit) {
            handler_saw.push_back("exit");
            EXPECT_TRUE(static_cast<FakeApp&>(app).tray());  // still there
            // The last service entry is already global-shortcut's Exit, so the services receive
            // Exit before the handler does.
            EXPECT_EQ(backend.service_log().back(), "global-shortcut:Exit");
        }
        if (e.kind == RunEvent::Kind::ExitRequested) handler_saw.push_back("requested");
    };
    ASSERT_TRUE(backend.build(spec_with(h)).ok());
    EXPECT_EQ(backend.run(), FakeBackend::kStillRunning);
    TraySpec tray;
    // A 1x1 picture needs exactly 4 RGBA bytes. The tray is built only so that its removal at exit
    // can be seen.
    tray.width = tray.height = 1;
    tray.rgba.assign(4, 0);
    ASSERT_TRUE(backend.app().build_tray(tray).ok());
    // exit(0) only asks. The next run() delivers ExitRequested and then Exit, and returns the
    // code.
    backend.app().exit(0);
    EXPECT_EQ(backend.run(), 0);
    EXPECT_EQ(handler_saw, (std::vector<std::string>{"requested", "exit"}));
    EXPECT_FALSE(backend.app().tray());
    EXPECT_FALSE(backend.app().dispatch([] {}));
}

// The links among a launch's arguments reach the "deep-link://new-url" listeners: the
// process's own at ready, a later launch's through the loop after the hand-over handler.
TEST(Lifecycle, LaunchLinksReachTheListenersOnlyWithTheLinkService) {
    for (bool link_service : {true, false}) {
        std::vector<std::string> heard;
        Handlers h;
        h.setup = [&](App& app) {
            app.listen("deep-link://new-url", [&](const AppEvent& e) {
                heard.push_back((e.at_launch ? "launch " : "later ") + e.payload_json);
            });
            return ok_status();
        };
        h.second_instance = [&](App&, std::vector<std::string>, std::string) {
            heard.push_back("handed over");
        };
        AppSpec spec = spec_with(h);
        if (!link_service) std::erase(spec.services, Service::DeepLink);
        FakeBackend backend;
        backend.set_launch_args(
            {"tolvane", "--flag", "tolvane://auth?code=a", "https://x.example"});
        ASSERT_TRUE(backend.build(spec).ok());
        EXPECT_EQ(backend.run(), FakeBackend::kStillRunning);

        // A hand-over runs the second_instance handler at once, but any link it carries waits for
        // the next run().
        backend.app().deliver_second_instance({"tolvane", "tolvane://auth?code=b"}, "/");
        backend.app().deliver_second_instance({"tolvane", "https://x.example"}, "/");
        const std::vector<std::string> before_loop =
            link_service ? std::vector<std::string>{R"(launch ["tolvane://auth?code=a"])",
                                                    "handed over", "handed over"}
                         : std::vector<std::string>{"handed over", "handed over"};
        EXPECT_EQ(heard, before_loop) << link_service;
        (void)backend.run();
        std::vector<std::string> after_loop = before_loop;
        if (link_service) after_loop.push_back(R"(later ["tolvane://auth?code=b"])");
        EXPECT_EQ(heard, after_loop) << link_service;
    }
}

TEST(LifecycleDeathTest, FailuresEndTheProcessWithTheirReports) {
    Handlers failing_setup;
    failing_setup.setup = [](App&) -> Status { return error("capture_busy"); };
    // A setup failure panics with lifecycle.cpp's file and line, then gives the hook's error after
    // the setup-hook prefix.
    EXPECT_DEATH(
        {
            FakeBackend backend;
            (void)backend.build(spec_with(failing_setup));
            backend.run();
        },
        "panicked at .*lifecycle.cpp:[0-9]+:\nFailed to setup app: error encountered during "
        "setup hook: capture_busy");

    Handlers fine;
    fine.setup = [](App&) { return ok_status(); };
    EXPECT_DEATH(
        {
            FakeBackend backend;
            backend.on_build([](FakeApp& app) { app.fail_create_window("capture", "no display"); });
            (void)backend.build(spec_with(fine));
            backend.run();
        },
        "Failed to setup app: no display");
}

TEST(StateRegistryDeathTest, MissingStateNamesTheTypeAndThread) {
    struct Unregistered {};
    StateRegistry registry;
    EXPECT_DEATH(
        {
            pthread_setname_np(pthread_self(), "main");
            registry.get<Unregistered>();
        },
        "thread 'main' panicked at .*:\nstate not managed: .*Unregistered");
}

TEST(StateRegistry, SecondValueOfATypeIsDiscarded) {
    StateRegistry registry;
    registry.manage(std::make_shared<int>(1));
    registry.manage(std::make_shared<int>(2));
    // manage keeps the first value of a type, and the second is dropped without an error; try_get
    // gives null for a type never managed.
    EXPECT_EQ(registry.get<int>(), 1);
    EXPECT_EQ(registry.try_get<double>(), nullptr);
    EXPECT_EQ(type_name_of(typeid(std::vector<int>)), "std::vector<int, std::allocator<int> >");
}

TEST(FakeShell, HotKeysAreRefusedWhenTakenInAnyWriting) {
    FakeApp app;
    EXPECT_TRUE(app.register_shortcut_text("Control+Shift+A").ok());
    // While the first registration holds, a change of case or order, a Ctrl alias or an incomplete
    // text all fail.
    EXPECT_FALSE(app.register_shortcut_text("control+shift+a").ok());
    EXPECT_FALSE(app.register_shortcut_text("Shift + Ctrl + KeyA").ok());
    EXPECT_FALSE(app.register_shortcut_text("Control+Shift+").ok());
    auto held = parse_accelerator("Alt+Space");
    app.hold_hotkey(*held);
    // Option is an alias of Alt, so this collides with the combination held by another program.
    EXPECT_FALSE(app.register_shortcut_text("Option+Space").ok());
    // Unregistering under another spelling removes the entry, after which the original text
    // registers again.
    app.unregister_shortcut_text("ctrl+shift+a");
    EXPECT_TRUE(app.registered_hotkeys().empty());
    EXPECT_TRUE(app.register_shortcut_text("Control+Shift+A").ok());
}

TEST(FakeShellThreads, OffMainWindowOperationsAreQueuedInOrder) {
    FakeApp app;
    auto window = app.add_window("main", false);
    std::thread worker([&] {
        EXPECT_FALSE(app.is_main_thread());
        // From the worker, the window calls report success at once but are only queued, and the
        // window stays hidden until run_pending() runs them.
        EXPECT_TRUE(window->show().ok());
        EXPECT_TRUE(window->focus().ok());
        app.notify("Tolvane", "from the worker");
    });
    worker.join();
    EXPECT_FALSE(window->visible());
    // run_pending returns how many queued operations it ran, here the show and the focus in that
    // order.
    EXPECT_EQ(app.run_pending(), 2u);
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->operations(), (std::vector<std::string>{"show", "focus"}));
    EXPECT_EQ(app.notifications().size(), 1u);
}

// The single-instance listener hands over on its worker: the handler runs there, the links
// wait for the main thread's loop.
TEST(FakeShellThreads, AHandOverOnAWorkerDeliversItsLinksOnTheLoop) {
    std::vector<std::string> heard;
    std::thread::id handler_thread, listener_thread;
    Handlers h;
    h.setup = [&](App& app) {
        app.listen("deep-link://new-url", [&](const AppEvent& e) {
            listener_thread = std::this_thread::get_id();
            heard.push_back(e.payload_json);
        });
        return ok_status();
    };
    h.second_instance = [&](App&, std::vector<std::string>, std::string) {
        handler_thread = std::this_thread::get_id();
    };
    FakeBackend backend;
    ASSERT_TRUE(backend.build(spec_with(h)).ok());
    EXPECT_EQ(backend.run(), FakeBackend::kStillRunning);
    std::thread worker([&] {
        backend.app().deliver_second_instance({"tolvane", "tolvane://auth?code=c"}, "/tmp");
    });
    const std::thread::id worker_id = worker.get_id();
    worker.join();
    // The handler ran on the worker that delivered the hand-over, but the link waited for run() on
    // this thread.
    EXPECT_EQ(handler_thread, worker_id);
    EXPECT_TRUE(heard.empty());
    (void)backend.run();
    EXPECT_EQ(heard, std::vector<std::string>{R"(["tolvane://auth?code=c"])"});
    EXPECT_EQ(listener_thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace tolvane::shell
