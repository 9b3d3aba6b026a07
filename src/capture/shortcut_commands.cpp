// The capture shortcut: its start-up registration, its presses and its two commands.
#include "capture/commands.h"
#include "config/window_labels.h"
#include "support/json/writer.h"
#include "windows/show_window.h"

namespace tolvane::capture {

// The two locks are taken one after the other, never together, and either failure answers
// "capture_busy"; the shortcut text is escaped as a JSON string.
Result<std::string> capture_shortcut(StoreState& state, AvailabilityState& available) {
    std::string shortcut;
    {
        auto lock = state.lock();
        if (!lock) return error("capture_busy");
        shortcut = (*lock)->data.shortcut;
    }
    bool flag = false;
    {
        auto lock = available.lock();
        if (!lock) return error("capture_busy");
        flag = (*lock)->available;
    }
    std::string out = "{\"available\":";
    out += flag ? "true" : "false";
    out += ",\"shortcut\":";
    write_json_string(out, shortcut);
    out += '}';
    return out;
}

Result<std::string> set_capture_shortcut(shell::App& app, StoreState& state,
                                         AvailabilityState& available,
                                         const std::string& shortcut) {
    auto parsed = shell::parse_accelerator(shortcut);
    // A combination with no modifier key is rejected before any state is touched.
    if (!parsed || parsed->modifiers == 0) return error("shortcut_invalid");
    const shell::HotKey& key = *parsed;

    // The store lock is held to the end, so no other store command runs between registering,
    // saving and releasing the old key.
    auto lock = state.lock();
    if (!lock) return error("capture_busy");
    store::Store& store = **lock;
    const std::string old_text = store.data.shortcut;

    // Re-saving the current text is a no-op only while it is registered; otherwise it falls
    // through and tries to register it again.
    if (shortcut == old_text) {
        auto flag = available.lock();
        if (!flag) return error("capture_busy");
        if ((*flag)->available) return std::string("null");
    }

    // The new key is registered before saving and unregistered again if the save did not replace
    // the record, so a failed save keeps the old shortcut.
    if (!app.register_hotkey(key)) return error("shortcut_unavailable");

    store::Data copy = store.data;
    copy.shortcut = shortcut;
    auto saved = store::save_store(store, std::move(copy));
    if (!saved.record_replaced()) {
        app.unregister_hotkey(key);
        return std::move(saved.status).take_error();
    }
    // From here the stored text is the new one, so the new registration stays.

    if (shortcut != old_text) {
        // An old text that is the same combination written differently names the key just
        // registered; unregistering it would leave no shortcut at all.
        auto old_key = shell::parse_accelerator(old_text);
        if (!old_key || !(*old_key == key)) app.unregister_shortcut_text(old_text);
    }

    auto flag = available.lock();
    if (!flag) return error("capture_busy");
    (*flag)->available = true;
    // Availability is already true here even when the save reports an error after replacing the
    // record.
    if (!saved.status) return std::move(saved.status).take_error();
    return std::string("null");
}

Status register_capture_shortcut(shell::App& app) {
    auto& state = app.state().get<StoreState>();
    std::string text;
    {
        auto lock = state.lock();
        if (!lock) return error("capture_busy");
        text = (*lock)->data.shortcut;
    }
    // A failed registration does not fail start-up; it only records the shortcut as unavailable.
    const bool registered = static_cast<bool>(app.register_shortcut_text(text));
    app.state().manage(std::make_shared<AvailabilityState>(ShortcutAvailability{registered}));
    return ok_status();
}

void handle_capture_shortcut(shell::App& app, const shell::HotKey& /*key*/,
                             const shell::ShortcutEvent& event) {
    // Releases are ignored, and any registered key shows the window since the key is unused.
    if (event.state != shell::ShortcutEvent::State::Pressed) return;
    (void)show_window(app, kCaptureLabel);
}

}  // namespace tolvane::capture
