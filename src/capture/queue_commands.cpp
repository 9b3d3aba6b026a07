// The capture queue commands and the two window commands.
#include <algorithm>

#include "capture/commands.h"
#include "capture/task_rules.h"
#include "config/window_labels.h"
#include "support/clock.h"
#include "support/json/writer.h"
#include "windows/show_window.h"

namespace tolvane::capture {
namespace {

// The limit is compared with every queued capture, of all users together, not just the caller's.
constexpr size_t kQueueLimit = 1000;
constexpr size_t kMaxAccountIdBytes = 128;
constexpr uint64_t kAccountLifetimeLimitMs = 691'200'000;  // 8 days

const char* const kNull = "null";

// Only a queued task of the same user with the same "id" string counts; the same id under another
// user is queued anew.
bool is_duplicate(const store::Data& data, const std::string& user_id, const std::string& id) {
    return std::any_of(data.captures.begin(), data.captures.end(), [&](const store::Capture& c) {
        const std::string* queued = task_id(c.task);
        return c.user_id == user_id && queued && *queued == id;
    });
}

// The account test shared by pending_captures and acknowledge_captures; the caller holds
// the Store lock.
Result<std::vector<const JsonValue*>> pending_tasks(const store::Data& data,
                                                    const std::string& user_id) {
    // When the stored account does not match this user at the current time, the whole call fails,
    // so nothing is listed or removed.
    if (!store::account_matches_user(data, user_id, now_ms())) {
        return error("capture_account_changed");
    }
    // The pointers point into data.captures and stay valid only while the caller keeps the lock.
    std::vector<const JsonValue*> tasks;
    for (const auto& c : data.captures) {
        if (c.user_id == user_id) tasks.push_back(&c.task);
    }
    return tasks;
}

Result<std::string> null_or(Status status) {
    if (!status) return std::move(status).take_error();
    return std::string(kNull);
}

}  // namespace

Result<std::string> capture_context(StoreState& state) {
    std::optional<store::Account> account;
    {
        auto lock = state.lock();
        if (!lock) return error("capture_busy");
        const auto& stored = (*lock)->data.account;
        // An expired account is reported as absent rather than as stale data; the lock is released
        // before the JSON is written.
        if (stored && stored->expires_at > now_ms()) account = *stored;
    }
    std::string out;
    store::write_account_json(out, account);
    return out;
}

Result<std::string> enqueue_capture(shell::App& app, StoreState& state, const std::string& user_id,
                                    const JsonValue& task) {
    Status outcome;
    {
        auto lock = state.lock();
        if (!lock) return error("capture_busy");
        store::Store& store = **lock;
        // The account is checked before the task itself, so a changed account wins over an invalid
        // task.
        if (!store::account_matches_user(store.data, user_id, now_ms())) {
            return error("capture_account_changed");
        }
        if (!valid_task_id(task) || !valid_task_title(task)) return error("capture_invalid");
        // A duplicate is not an error: nothing is stored, but the planner still gets
        // "capture-queued" and the call answers "null".
        if (!is_duplicate(store.data, user_id, *task_id(task))) {
            if (store.data.captures.size() >= kQueueLimit) return error("capture_queue_full");
            auto saved = store::append_capture(store, {user_id, task});
            // When the record was replaced but the save reported an error, the event is still sent
            // and the error is returned afterwards through null_or.
            if (!saved.record_replaced()) return std::move(saved.status).take_error();
            outcome = std::move(saved.status);
        }
    }
    (void)app.emit_to(kPlannerLabel, "capture-queued", JsonValue());
    return null_or(std::move(outcome));
}

Result<std::string> pending_captures(StoreState& state, const std::string& user_id) {
    // Tasks are written in queue order, e.g. two queued tasks give "[{...},{...}]" and none gives
    // "[]".
    std::string out = "[";
    {
        auto lock = state.lock();
        if (!lock) return error("capture_busy");
        auto tasks = pending_tasks((*lock)->data, user_id);
        if (!tasks) return std::move(tasks).take_error();
        bool first = true;
        for (const JsonValue* task : *tasks) {
            if (!first) out += ',';
            first = false;
            write_json_value(out, *task);
        }
    }
    out += ']';
    return out;
}

Result<std::string> acknowledge_captures(StoreState& state, const std::string& user_id,
                                         const std::vector<std::string>& ids) {
    auto lock = state.lock();
    if (!lock) return error("capture_busy");
    store::Store& store = **lock;
    auto tasks = pending_tasks(store.data, user_id);
    if (!tasks) return std::move(tasks).take_error();
    // Edits a copy and hands it to save_store; ids that are not queued are ignored, and the save
    // happens even when nothing was removed.
    store::Data copy = store.data;
    std::erase_if(copy.captures, [&](const store::Capture& c) {
        const std::string* id = task_id(c.task);
        return c.user_id == user_id && id && std::find(ids.begin(), ids.end(), *id) != ids.end();
    });
    return null_or(store::save_store(store, std::move(copy)).status);
}

Result<std::string> set_capture_account(shell::App& app, StoreState& state,
                                        std::optional<store::Account> account) {
    // Validation runs before the lock: the id must be 1 to 128 bytes and the expiry at most eight
    // days from now; an absent account clears the stored one.
    if (account) {
        // A plain unsigned addition, as the limit has always been computed.
        const uint64_t latest = now_ms() + kAccountLifetimeLimitMs;
        if (account->id.empty() || account->id.size() > kMaxAccountIdBytes ||
            account->expires_at > latest) {
            return error("capture_invalid");
        }
    }
    auto lock = state.lock();
    if (!lock) return error("capture_busy");
    store::Store& store = **lock;
    // An unchanged account is neither saved nor announced.
    if (store::accounts_equal(store.data.account, account)) return std::string(kNull);
    store::Data copy = store.data;
    copy.account = std::move(account);
    auto saved = store::save_store(store, std::move(copy));
    // Only a replaced record sends "capture-account-changed" to the capture window.
    if (!saved.record_replaced()) return std::move(saved.status).take_error();
    (void)app.emit_to(kCaptureLabel, "capture-account-changed", JsonValue());
    return null_or(std::move(saved.status));
}

Result<std::string> hide_capture(shell::App& app) {
    auto window = app.window(kCaptureLabel);
    if (!window) return error("window_missing");
    // A missing window and a failed hide get separate codes.
    if (!window->hide()) return error("window_failed");
    return std::string(kNull);
}

Result<std::string> show_capture(shell::App& app) {
    return null_or(show_window(app, kCaptureLabel));
}

Result<std::string> show_planner(shell::App& app) {
    return null_or(show_window(app, kPlannerLabel));
}

}  // namespace tolvane::capture
