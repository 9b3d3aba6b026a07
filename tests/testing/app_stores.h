// A fake application with both stores registered as the start-up routine registers them,
// over a fresh application data folder.
#pragma once

#include <memory>
#include <string>

#include "capture/commands.h"
#include "reminders/store.h"
#include "shell/fake/fake_shell.h"
#include "store/store.h"
#include "support/clock.h"
#include "support/guarded.h"
#include "testing/temp_dir.h"

namespace tolvane::testing {

// Each test that needs the registered stores builds one of these; the stores start empty in memory
// and touch disk only when the code under test saves.
struct AppWithStores {
    // dir is declared before app_dir because app_dir is initialized from it; reordering the
    // members would read an unmade path.
    TempDir dir;
    std::string app_dir = dir / "app.tolvane.planner";
    shell::fake::FakeApp app;
    // The shared pointers are handed to app.state(), so the test and the code under test lock the
    // same guarded objects.
    std::shared_ptr<Guarded<store::Store>> store;
    std::shared_ptr<Guarded<reminders::Reminders>> reminders;
    std::shared_ptr<Guarded<ShortcutAvailability>> available;

    // Passing false leaves availability unregistered, so tests can see how code behaves when that
    // state is absent; the object is still built.
    explicit AppWithStores(bool with_availability = true) {
        app.set_app_data_dir(app_dir);
        store = std::make_shared<Guarded<store::Store>>(
            store::Store{app_dir + "/quick-capture.json", store::Data{}});
        reminders = std::make_shared<Guarded<reminders::Reminders>>(
            reminders::Reminders{app_dir + "/reminders.json", reminders::Data{}});
        available = std::make_shared<Guarded<ShortcutAvailability>>(ShortcutAvailability{true});
        app.state().manage(store);
        app.state().manage(reminders);
        if (with_availability) app.state().manage(available);
    }

    // These paths must match the ones given to Store and Reminders in the constructor.
    std::string store_path() const { return app_dir + "/quick-capture.json"; }
    std::string reminders_path() const { return app_dir + "/reminders.json"; }

    // Puts an account straight into memory (no file), as set_capture_account would.
    void sign_in(const std::string& id, uint64_t expires_at = now_ms() + 3'600'000) {
        // The lock is held while the account is written; the default expiry, 3,600,000 ms, is one
        // hour past now_ms().
        auto lock = store->lock();
        (*lock)->data.account = store::Account{id, "Sam", "en", "UTC", expires_at, {}};
    }
    // The data is copied out under the lock, so the caller's snapshot does not change with later
    // edits.
    store::Data capture_data() {
        auto lock = store->lock();
        return (*lock)->data;
    }
    reminders::Data reminders_data() {
        auto lock = reminders->lock();
        return (*lock)->data;
    }
    void set_reminders(reminders::Data data) {
        auto lock = reminders->lock();
        (*lock)->data = std::move(data);
    }
    // Makes every later save fail at the temporary file's open.
    void block_saves() {
        // A directory standing at the temporary file's path cannot be opened as a file, so every
        // save fails there until it is removed.
        std::filesystem::create_directories(app_dir + "/quick-capture.tmp");
        std::filesystem::create_directories(app_dir + "/reminders.tmp");
    }
    void unblock_saves() {
        // remove_all is needed because the blockers are directories.
        std::filesystem::remove_all(app_dir + "/quick-capture.tmp");
        std::filesystem::remove_all(app_dir + "/reminders.tmp");
    }
};

}  // namespace tolvane::testing
