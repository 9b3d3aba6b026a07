/*
 * Tests the commands that read and change the global capture shortcut, register it at start-up and
 * react to its key events, running them against a test app with a store and an availability flag.
 * The fixture leaves the default combination registered with the flag set. Each test then checks
 * the effects through the app's registered-hotkey list, the stored text, the store file and the
 * flag. mark_broken makes a lock fail, and every command is expected to answer capture_busy in
 * that case. Text checks run before any lock is taken, so invalid text is reported even when the
 * store is broken.
 */
#include <gtest/gtest.h>

#include "capture/commands.h"
#include "shell/hotkey.h"
#include "testing/app_stores.h"

namespace tolvane::capture {
namespace {

// Calls value() without checking the parse, so callers pass only texts that parse.
shell::HotKey key(const char* text) {
    return shell::parse_accelerator(text).value();
}

struct CaptureShortcut : ::testing::Test {
    testing::AppWithStores env;
    // These references bind into env, so they must stay declared after env: members are
    // initialised in declaration order.
    StoreState& state = *env.store;
    AvailabilityState& available = *env.available;

    // As start-up leaves it: the default stored and registered.
    void SetUp() override {
        ASSERT_TRUE(env.app.register_hotkey(key("Control+Shift+A")));
        set_flag(true);
    }
    // Takes the availability lock and writes the flag; tests clear it to stand for a registration
    // that failed at start.
    void set_flag(bool flag) { (*available.lock())->available = flag; }
    bool flag() { return (*available.lock())->available; }
    // On success the command answers the text "null"; on failure it answers an error code such as
    // shortcut_invalid or capture_busy.
    Result<std::string> set(const std::string& text) {
        return set_capture_shortcut(env.app, state, available, text);
    }
    std::string stored() { return env.capture_data().shortcut; }
    // Empty when no store file exists, so EXPECT_FALSE(file()) means the command saved nothing.
    std::optional<std::string> file() { return testing::read_file(env.store_path()); }
};

TEST_F(CaptureShortcut, AnswersFlagAndText) {
    EXPECT_EQ(*capture_shortcut(state, available),
              R"({"available":true,"shortcut":"Control+Shift+A"})");
    // The stored text holds a double quote, which the answer must escape inside the JSON string.
    set_flag(false);
    (*state.lock())->data.shortcut = "Alt+\"Q\"";
    EXPECT_EQ(*capture_shortcut(state, available), R"({"available":false,"shortcut":"Alt+\"Q\""})");
    available.mark_broken();
    EXPECT_EQ(capture_shortcut(state, available).error(), "capture_busy");
    state.mark_broken();
    EXPECT_EQ(capture_shortcut(state, available).error(), "capture_busy");
}

// The store lock is broken first, so any text that reached locking would answer capture_busy;
// getting shortcut_invalid proves the text check comes first. The refused texts have no modifier,
// no key, two keys, an unknown name, or nothing at all.
TEST_F(CaptureShortcut, RefusesTextsWithoutModifierOrKeyBeforeLocking) {
    state.mark_broken();
    for (const char* text : {"A", "Space", "F5", "Control+Shift", "Control+A+B", "Ctrl+Nope", ""}) {
        EXPECT_EQ(set(text).error(), "shortcut_invalid") << text;
    }
    EXPECT_EQ(set("Shift+A").error(), "capture_busy");  // one modifier suffices
}

TEST_F(CaptureShortcut, ChangeRegistersNewUnregistersOldAndSaves) {
    ASSERT_EQ(*set("Alt+Shift+K"), "null");
    EXPECT_TRUE(env.app.hotkey_registered("Alt+Shift+K"));
    EXPECT_FALSE(env.app.hotkey_registered("Control+Shift+A"));
    EXPECT_EQ(env.app.registered_hotkeys().size(), 1u);
    EXPECT_EQ(stored(), "Alt+Shift+K");
    EXPECT_EQ(*capture_shortcut(state, available),
              R"({"available":true,"shortcut":"Alt+Shift+K"})");
    // Reloading from the store path shows the change reached the file, not only the in-memory
    // state.
    auto reloaded = store::load_store(env.store_path());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->data.shortcut, "Alt+Shift+K");
}

TEST_F(CaptureShortcut, SameTextWhileRegisteredDoesNothing) {
    ASSERT_EQ(*set("Control+Shift+A"), "null");
    // No file means an unchanged, still-registered shortcut is not saved again.
    EXPECT_FALSE(file());
    EXPECT_EQ(env.app.registered_hotkeys().size(), 1u);
}

TEST_F(CaptureShortcut, SameTextWhileUnavailableTriesAgainAndRewrites) {
    // Unregistering and clearing the flag gives the state left when start-up registration failed.
    env.app.unregister_hotkey(key("Control+Shift+A"));
    set_flag(false);
    ASSERT_EQ(*set("Control+Shift+A"), "null");
    EXPECT_TRUE(env.app.hotkey_registered("Control+Shift+A"));
    EXPECT_TRUE(flag());
    // The whole store is written back, with an empty capture list and a null account.
    EXPECT_EQ(file(), R"({"account":null,"captures":[],"shortcut":"Control+Shift+A"})");
}

TEST_F(CaptureShortcut, TakenCombinationIsUnavailableAndChangesNothing) {
    // hold_hotkey makes the combination taken by another owner, so registering it fails.
    env.app.hold_hotkey(key("Alt+Shift+K"));
    EXPECT_EQ(set("Alt+Shift+K").error(), "shortcut_unavailable");
    // The registered one written in lower case is the same combination.
    EXPECT_EQ(set("control+shift+a").error(), "shortcut_unavailable");
    EXPECT_EQ(stored(), "Control+Shift+A");
    EXPECT_TRUE(env.app.hotkey_registered("Control+Shift+A"));
    EXPECT_FALSE(file());
}

TEST_F(CaptureShortcut, FailedSaveWithdrawsTheNewRegistration) {
    // The save fails after the new combination was registered, so that registration must be
    // withdrawn and the old one, the stored text and the flag left as they were.
    env.block_saves();
    EXPECT_EQ(set("Alt+Shift+K").error(), "capture_store_unwritable");
    EXPECT_FALSE(env.app.hotkey_registered("Alt+Shift+K"));
    EXPECT_TRUE(env.app.hotkey_registered("Control+Shift+A"));
    EXPECT_EQ(stored(), "Control+Shift+A");
    EXPECT_TRUE(flag());
}

// The stored text was refused at start; the same combination written another way is now
// free. Unregistering the old text would withdraw the new registration.
TEST_F(CaptureShortcut, SameCombinationWrittenDifferentlyStaysRegistered) {
    env.app.unregister_hotkey(key("Control+Shift+A"));
    set_flag(false);
    // The stored text keeps the spelling given, while the check under the default spelling still
    // finds a registration.
    ASSERT_EQ(*set("ctrl+shift+a"), "null");
    EXPECT_TRUE(env.app.hotkey_registered("Control+Shift+A"));
    EXPECT_EQ(stored(), "ctrl+shift+a");
    EXPECT_TRUE(flag());
}

TEST_F(CaptureShortcut, BrokenLocksAreBusy) {
    available.mark_broken();
    EXPECT_EQ(set("Control+Shift+A").error(), "capture_busy");  // same text reads the flag
    EXPECT_EQ(set("Alt+Shift+K").error(), "capture_busy");      // set after the save
    state.mark_broken();
    EXPECT_EQ(set("Alt+Shift+J").error(), "capture_busy");
    // A broken store lock stops the change before any registration is made.
    EXPECT_FALSE(env.app.hotkey_registered("Alt+Shift+J"));
}

// Unlike set_capture_shortcut, start-up accepts a text without a modifier and does not fail when
// registration fails; it only records the outcome in the flag.
TEST(RegisterCaptureShortcut, RecordsWhetherTheStoredTextWasRegistered) {
    struct Case {
        const char* stored;
        bool held;
        bool registered;
    };
    const Case cases[] = {
        {"Control+Shift+A", false, true},
        {"Control+Shift+A", true, false},
        {"F5", false, true},  // no modifier needed at start
        {"Control+Nope", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh app for each case keeps holds and registrations from carrying over.
        testing::AppWithStores env(false);
        (*env.store->lock())->data.shortcut = c.stored;
        if (c.held) env.app.hold_hotkey(key(c.stored));
        ASSERT_TRUE(register_capture_shortcut(env.app));
        // register_capture_shortcut installs the availability state into the app state, where it
        // is read back here.
        auto& flag = env.app.state().get<AvailabilityState>();
        EXPECT_EQ((*flag.lock())->available, c.registered);
        EXPECT_EQ(env.app.hotkey_registered(c.stored), c.registered);
    }
}

TEST(RegisterCaptureShortcut, BrokenStoreLockFailsStartUp) {
    testing::AppWithStores env(false);
    env.store->mark_broken();
    EXPECT_EQ(register_capture_shortcut(env.app).error(), "capture_busy");
    // A failed start-up leaves no availability state installed.
    EXPECT_EQ(env.app.state().try_get<AvailabilityState>(), nullptr);
}

TEST(HandleCaptureShortcut, PressShowsTheCaptureWindowReleaseDoesNothing) {
    testing::AppWithStores env;
    auto window = env.app.add_window("capture", false);
    const auto k = key("Control+Shift+A");
    handle_capture_shortcut(env.app, k, {k.id(), shell::ShortcutEvent::State::Released});
    EXPECT_FALSE(window->visible());
    EXPECT_TRUE(env.app.sent_events().empty());
    // A press while the window is already visible still centres it and sends one more event, so
    // both counts equal the press number.
    for (int press = 1; press <= 2; ++press) {  // again while visible: centred and told again
        handle_capture_shortcut(env.app, k, {k.id(), shell::ShortcutEvent::State::Pressed});
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(window->center_count(), press);
        EXPECT_EQ(env.app.sent_events().size(), static_cast<size_t>(press));
    }
    // A release after the presses leaves the window shown.
    handle_capture_shortcut(env.app, k, {k.id(), shell::ShortcutEvent::State::Released});
    EXPECT_TRUE(window->visible());
}

}  // namespace
}  // namespace tolvane::capture
