/*
 * Tests for setup_app, the start-up sequence, run on a FakeApp prepared as the shell would leave
 * it. The failures fix the order of steps: the app icon and the data folder first, then the
 * capture store, the reminders store and the deep-link listener, then the capture window made
 * transparent, the planner window, the tray, and finally the capture shortcut with its
 * availability recorded in state. Each failing step ends start-up with its own code or the shell's
 * text. Whatever earlier steps registered stays registered, and later steps do not run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/setup.h"
#include "app_test_support.h"
#include "capture/commands.h"
#include "reminders/store.h"
#include "store/store.h"

namespace tolvane::app {
namespace {

using shell::fake::FakeApp;
using testing::lasting_app;
using testing::make_temp_dir;
using testing::test_context;
using StoreState = Guarded<store::Store>;
using RemindersState = Guarded<reminders::Reminders>;
using AvailabilityState = Guarded<ShortcutAvailability>;

// A fixed code, used only to build the deep link that listening() delivers.
const std::string kCode = "Zyxwvutsrqponmlkjihgfedcba0123456789-_ABCDE";

// A start-up as the shell runs it: the capture window exists, hidden; the data folder is
// <tmp>/app.tolvane.planner, so the legacy sibling folder stays inside the test's folder.
struct StartUp {
    // Members initialize in declaration order, so root exists before dir is built from it.
    std::string root = make_temp_dir();
    std::string dir = root + "/app.tolvane.planner";
    FakeApp& app;
    std::shared_ptr<shell::fake::FakeWindow> capture;

    explicit StartUp(std::shared_ptr<const AppContext> context = test_context())
        : app(lasting_app(std::move(context))) {
        // The folder must exist and be empty so that setup_app starts both stores from nothing.
        mkdir(dir.c_str(), 0700);
        app.set_app_data_dir(dir);
        // Added hidden, because the capture window already exists before setup runs.
        capture = app.add_window("capture", false);
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name) << text;
    }
    bool exists(const std::string& name) const {
        struct stat st;
        return stat((dir + "/" + name).c_str(), &st) == 0;
    }
    bool stores_registered() {
        // True only when both stores have been registered in the app's state.
        return app.state().try_get<StoreState>() && app.state().try_get<RemindersState>();
    }
    bool listening() {
        // Delivers a deep link carrying kCode and reports whether any event sent so far is
        // "desktop-auth-code". That happens only if the listener was registered and forwarded the
        // code. All sent events are scanned, not just new ones.
        app.deliver_app_event("deep-link://new-url", "[\"tolvane://auth?code=" + kCode + "\"]");
        for (const auto& e : app.sent_events()) {
            if (e.event == "desktop-auth-code") return true;
        }
        return false;
    }
};

void expect_error(const Status& s, const std::string& code) {
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), code);
}

TEST(SetupApp, FromAnEmptyFolderSetsUpEverything) {
    StartUp t;
    ASSERT_TRUE(setup_app(t.app).ok());

    EXPECT_TRUE(t.app.app_icon_set());
    ASSERT_TRUE(t.stores_registered());
    {
        auto lock = t.app.state().get<StoreState>().lock();
        ASSERT_TRUE(lock.has_value());
        // From an empty folder, the capture store's file is quick-capture.json inside the data
        // folder and it holds the default shortcut.
        EXPECT_EQ((*lock)->path, t.dir + "/quick-capture.json");
        EXPECT_EQ((*lock)->data.shortcut, "Control+Shift+A");
    }
    EXPECT_TRUE(t.capture->transparent());
    EXPECT_FALSE(t.capture->visible());

    // Exactly one window is created, "main", and its guard admits only the planner origin.
    ASSERT_EQ(t.app.created_descriptions().size(), 1u);
    EXPECT_EQ(t.app.created_descriptions()[0].label, "main");
    EXPECT_TRUE(t.app.navigation_allowed("main", "https://tolvane.app/app"));
    EXPECT_FALSE(t.app.navigation_allowed("main", "https://elsewhere.example/"));

    ASSERT_TRUE(t.app.tray().has_value());
    EXPECT_EQ(t.app.tray()->id, "tolvane");

    // The default shortcut is both registered as a hotkey and recorded as available.
    EXPECT_TRUE(t.app.hotkey_registered("Control+Shift+A"));
    auto available = t.app.state().try_get<AvailabilityState>();
    ASSERT_NE(available, nullptr);
    EXPECT_TRUE((*available->lock())->available);

    EXPECT_TRUE(t.listening());

    // Each opening brings the page the two replies it reads at once.
    const shell::PageCall page{"", "capture", "capture", CallOrigin{true, ""}};
    // delivery_script builds the script that sends "capture-opened" to the capture page. The
    // checks show that it carries the capture_context answer, followed by the capture_shortcut
    // answer, inline.
    std::string script =
        t.app.bridge().delivery_script(t.app, page, "capture-opened", JsonValue(nullptr));
    EXPECT_NE(script.find("\"answers\":{\"capture_context\":"), std::string::npos) << script;
    EXPECT_NE(script.find(",\"capture_shortcut\":"), std::string::npos) << script;
}

TEST(SetupApp, OffTheMainThreadFailsBeforeTouchingAnyStore) {
    StartUp t;
    t.write("quick-capture.json", "{");  // would fail the store step if it were reached
    // With the main-thread flag cleared, the icon step fails first. Neither store, the reminders
    // file nor the listener appears.
    t.app.set_main_thread(false);
    expect_error(setup_app(t.app), "app_icon_requires_main_thread");
    EXPECT_FALSE(t.app.app_icon_set());
    EXPECT_EQ(t.app.state().try_get<StoreState>(), nullptr);
    EXPECT_FALSE(t.exists("reminders.json"));
    EXPECT_FALSE(t.listening());
}

TEST(SetupApp, AnIconThatGivesNoImageIsAppIconInvalid) {
    // A fake whose icon setter reports failure. It gets a different code from the main-thread
    // failure.
    struct NoImageApp : FakeApp {
        using FakeApp::FakeApp;
        bool set_app_icon_png(const uint8_t*, size_t) override { return false; }
    };
    NoImageApp app(test_context());  // fails before the reminder thread starts
    app.set_app_data_dir(make_temp_dir());
    expect_error(setup_app(app), "app_icon_invalid");
    EXPECT_EQ(app.state().try_get<StoreState>(), nullptr);
}

TEST(SetupApp, TheDataFolderErrorIsTheShellsOwn) {
    StartUp t;
    // The shell's own error text is passed on verbatim.
    t.app.fail_app_data_dir("could not resolve the data folder: HOME is not set");
    expect_error(setup_app(t.app), "could not resolve the data folder: HOME is not set");
    EXPECT_EQ(t.app.state().try_get<StoreState>(), nullptr);
}

TEST(SetupApp, DamagedStoresEndStartUpWithTheirCodes) {
    {
        StartUp t;
        // A truncated capture file stops start-up before anything is registered.
        t.write("quick-capture.json", "{\"captures\":");
        expect_error(setup_app(t.app), "capture_store_invalid");
        EXPECT_EQ(t.app.state().try_get<StoreState>(), nullptr);
        EXPECT_FALSE(t.listening());
    }
    {
        StartUp t;
        // A truncated reminders file leaves the capture store registered but not the reminders
        // store. In both blocks the listener is never set up.
        t.write("reminders.json", "[1,");
        expect_error(setup_app(t.app), "reminders_invalid");
        EXPECT_NE(t.app.state().try_get<StoreState>(), nullptr);
        EXPECT_EQ(t.app.state().try_get<RemindersState>(), nullptr);
        EXPECT_FALSE(t.listening());
    }
}

TEST(SetupApp, MissingCaptureWindowFailsAfterStoresAndListener) {
    {
        // No capture window at all: the configuration did not create it at start.
        std::string root = make_temp_dir();
        FakeApp& app = lasting_app(test_context());
        app.set_app_data_dir(root);
        app.add_window("main", false);  // where the listener's code can be seen
        expect_error(setup_app(app), "capture_window_missing");
        EXPECT_NE(app.state().try_get<StoreState>(), nullptr);
        EXPECT_NE(app.state().try_get<RemindersState>(), nullptr);
        // The stores and the listener are in place, so the code reaches the "main" window as the
        // only sent event. The missing capture window then stops both the planner window and the
        // tray.
        app.deliver_app_event("deep-link://new-url", "[\"tolvane://auth?code=" + kCode + "\"]");
        EXPECT_EQ(app.sent_events().size(), 1u);
        EXPECT_TRUE(app.created_descriptions().empty());
        EXPECT_FALSE(app.tray().has_value());
    }
    {
        StartUp t;
        // A capture window whose web view carries another label is also treated as missing, and it
        // is not made transparent.
        t.capture->set_webview_label("capture-view");
        expect_error(setup_app(t.app), "capture_window_missing");
        EXPECT_FALSE(t.capture->transparent());
        EXPECT_TRUE(t.stores_registered());
    }
}

TEST(SetupApp, LaterStepsPassTheirErrorsOnAndStopThere) {
    {
        StartUp t;
        // Each block fails one step and checks that the next step did not run.
        t.capture->fail("make_transparent", "capture_layer_missing");
        expect_error(setup_app(t.app), "capture_layer_missing");
        EXPECT_TRUE(t.app.created_descriptions().empty());
    }
    {
        // The origin failure comes after transparency and before the planner window and tray.
        StartUp t(test_context(WindowPage{false, "desktop/index.html"}));
        expect_error(setup_app(t.app), "planner_origin_missing");
        EXPECT_TRUE(t.app.created_descriptions().empty());
        EXPECT_TRUE(t.capture->transparent());
        EXPECT_FALSE(t.app.tray().has_value());
    }
    {
        StartUp t;
        t.app.fail_create_window("main", "failed to create the web view");
        expect_error(setup_app(t.app), "failed to create the web view");
        EXPECT_FALSE(t.app.tray().has_value());
    }
    {
        StartUp t;
        // A tray failure stops before the shortcut step, so there is no hotkey and no availability
        // state.
        t.app.fail_build_tray("no status notifier host");
        expect_error(setup_app(t.app), "no status notifier host");
        EXPECT_TRUE(t.app.registered_hotkeys().empty());
        EXPECT_EQ(t.app.state().try_get<AvailabilityState>(), nullptr);
    }
}

TEST(SetupApp, ARefusedShortcutIsNoFailure) {
    StartUp t;
    // The fake already holds the same accelerator, so registration is refused. Start-up still
    // succeeds and records the shortcut as unavailable.
    auto held = shell::parse_accelerator("Control+Shift+A");
    ASSERT_TRUE(held.ok());
    t.app.hold_hotkey(*held);
    ASSERT_TRUE(setup_app(t.app).ok());
    EXPECT_TRUE(t.app.registered_hotkeys().empty());
    auto available = t.app.state().try_get<AvailabilityState>();
    ASSERT_NE(available, nullptr);
    EXPECT_FALSE((*available->lock())->available);
}

TEST(SetupApp, ABrokenStoreLockIsCaptureBusy) {
    StartUp t;
    // Registered first, so start-up's own store is discarded and this one is found.
    auto broken = std::make_shared<StoreState>();
    broken->mark_broken();
    t.app.state().manage(broken);
    // The broken lock surfaces in the shortcut step, after the tray is built and before any hotkey
    // is registered.
    expect_error(setup_app(t.app), "capture_busy");
    EXPECT_EQ(t.app.state().try_get<StoreState>(), broken);
    EXPECT_TRUE(t.app.tray().has_value());
    EXPECT_TRUE(t.app.registered_hotkeys().empty());
}

}  // namespace
}  // namespace tolvane::app
