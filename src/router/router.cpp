// The sixteen commands: arguments taken in declared order (the first refusal ends the call
// before any lock), then the body, then exactly one answer.
#include "router/router.h"

#include <iterator>
#include <string_view>

#include "auth/commands.h"
#include "capture/commands.h"
#include "config/app_commands.h"
#include "reminders/commands.h"
#include "reminders/records.h"
#include "shell/invocation_args.h"
#include "store/records.h"

namespace tolvane {
namespace {

using shell::Invocation;
using Body = Result<std::string> (*)(Invocation&);

// Takes one argument into `var`, or returns its refusal.
#define TAKE(var, expr)                                           \
    auto var##_taken = (expr);                                    \
    if (!var##_taken) return std::move(var##_taken).take_error(); \
    auto& var = *var##_taken

// Bodies that need the application call this before taking any argument. A call without an
// application is therefore a fault, not a refusal, whatever its payload.
shell::App& app_of(Invocation& call) {
    if (call.app == nullptr) shell::fault("command " + call.command + " without an application");
    return *call.app;
}

Result<std::string> capture_context(Invocation& call) {
    // Arguments are taken in the order written, and the first refusal is the call's answer, so the
    // page only ever hears about one bad argument per call.
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    return capture::capture_context(*state);
}

Result<std::string> enqueue_capture(Invocation& call) {
    shell::App& app = app_of(call);
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    TAKE(user_id, shell::arg<std::string>(call, "userId"));
    TAKE(task, shell::arg<JsonValue>(call, "task"));
    return capture::enqueue_capture(app, *state, user_id, task);
}

Result<std::string> pending_captures(Invocation& call) {
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    TAKE(user_id, shell::arg<std::string>(call, "userId"));
    return capture::pending_captures(*state, user_id);
}

Result<std::string> acknowledge_captures(Invocation& call) {
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    TAKE(user_id, shell::arg<std::string>(call, "userId"));
    // The ids list is taken after userId, so a wrong userId is the refusal reported even when ids
    // is also wrong.
    TAKE(ids, shell::arg<std::vector<std::string>>(call, "ids"));
    return capture::acknowledge_captures(*state, user_id, ids);
}

Result<std::string> set_capture_account(Invocation& call) {
    shell::App& app = app_of(call);
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    // account_from_value reads the account, which is then moved into the body.
    TAKE(account, shell::read_arg(call, "account", store::account_from_value, true));
    return capture::set_capture_account(app, *state, std::move(account));
}

Result<std::string> hide_capture(Invocation& call) {
    // These three window commands take no arguments and need only the application.
    return capture::hide_capture(app_of(call));
}
Result<std::string> show_capture(Invocation& call) {
    return capture::show_capture(app_of(call));
}
Result<std::string> show_planner(Invocation& call) {
    return capture::show_planner(app_of(call));
}

Result<std::string> capture_shortcut(Invocation& call) {
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    TAKE(available, shell::state_arg<ShortcutAvailability>(call, "available"));
    return capture::capture_shortcut(*state, *available);
}

Result<std::string> set_capture_shortcut(Invocation& call) {
    shell::App& app = app_of(call);
    TAKE(state, shell::state_arg<store::Store>(call, "state"));
    TAKE(available, shell::state_arg<ShortcutAvailability>(call, "available"));
    TAKE(shortcut, shell::arg<std::string>(call, "shortcut"));
    return capture::set_capture_shortcut(app, *state, *available, shortcut);
}

Result<std::string> native_reminder_status(Invocation& call) {
    // The reminder commands take the reminder state under the key "state" and the store under
    // "store", so their state refusals name those keys.
    TAKE(state, shell::state_arg<reminders::Reminders>(call, "state"));
    TAKE(store, shell::state_arg<store::Store>(call, "store"));
    TAKE(user_id, shell::arg<std::string>(call, "userId"));
    return reminders::native_reminder_status(*state, *store, user_id);
}

Result<std::string> sync_native_reminders(Invocation& call) {
    TAKE(state, shell::state_arg<reminders::Reminders>(call, "state"));
    TAKE(store, shell::state_arg<store::Store>(call, "store"));
    // Only this command takes userId as optional; the other reminder commands require it.
    TAKE(user_id, shell::arg<std::optional<std::string>>(call, "userId"));
    TAKE(expires_at, shell::arg<uint64_t>(call, "expiresAt"));
    TAKE(locale, shell::arg<std::string>(call, "locale"));
    // jobs is taken last, so a bad locale or expiresAt is reported before the jobs are parsed.
    TAKE(jobs, shell::read_arg(call, "jobs", reminders::jobs_from_value));
    return reminders::sync_native_reminders(*state, *store, user_id, expires_at, locale,
                                            std::move(jobs));
}

Result<std::string> set_native_reminder_enabled(Invocation& call) {
    TAKE(state, shell::state_arg<reminders::Reminders>(call, "state"));
    TAKE(store, shell::state_arg<store::Store>(call, "store"));
    TAKE(user_id, shell::arg<std::string>(call, "userId"));
    TAKE(enabled, shell::arg<bool>(call, "enabled"));
    return reminders::set_native_reminder_enabled(*state, *store, user_id, enabled);
}

Result<std::string> start_desktop_auth(Invocation& call) {
    shell::App& app = app_of(call);
    TAKE(provider, shell::arg<std::string>(call, "provider"));
    TAKE(challenge, shell::arg<std::string>(call, "challenge"));
    return auth::start_desktop_auth(app, provider, challenge);
}

// This body takes no argument and never calls app_of, so it answers even when call.app is null.
Result<std::string> desktop_auth_available(Invocation&) {
    return auth::desktop_auth_available();
}

Result<std::string> open_billing(Invocation& call) {
    shell::App& app = app_of(call);
    TAKE(url, shell::arg<std::string>(call, "url"));
    return auth::open_billing(app, url);
}

#undef TAKE

// One row of the dispatch table: the page-visible name and the body that answers it.
struct Command {
    std::string_view name;
    Body body;
};

// Order matters here. The static_assert below compares this table entry by entry with
// kAppCommands, so a new command must be added to both in the same position.
constexpr Command kCommands[] = {
    {"capture_context", capture_context},
    {"enqueue_capture", enqueue_capture},
    {"pending_captures", pending_captures},
    {"acknowledge_captures", acknowledge_captures},
    {"set_capture_account", set_capture_account},
    {"hide_capture", hide_capture},
    {"show_capture", show_capture},
    {"show_planner", show_planner},
    {"capture_shortcut", capture_shortcut},
    {"set_capture_shortcut", set_capture_shortcut},
    {"native_reminder_status", native_reminder_status},
    {"sync_native_reminders", sync_native_reminders},
    {"set_native_reminder_enabled", set_native_reminder_enabled},
    {"start_desktop_auth", start_desktop_auth},
    {"desktop_auth_available", desktop_auth_available},
    {"open_billing", open_billing},
};

// Runs at compile time: a differing count or any name out of place stops the build.
constexpr bool same_as_manifest() {
    if (std::size(kCommands) != std::size(kAppCommands)) return false;
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        if (kCommands[i].name != kAppCommands[i]) return false;
    }
    return true;
}
static_assert(same_as_manifest(), "the command table must list kAppCommands, in order");

}  // namespace

// This is a linear scan over the table. The first exact match runs its body and ends the search,
// and an unknown name falls through to false for the caller to answer.
bool route_command(shell::Invocation& invocation) {
    for (const Command& command : kCommands) {
        if (command.name != invocation.command) continue;
        Result<std::string> answer = command.body(invocation);
        // Without a respond callback the body still runs, but its answer, success or refusal, is
        // discarded. True is returned either way, since the name was found.
        if (invocation.respond) {
            if (answer) {
                invocation.respond(true, std::move(*answer));
            } else {
                // Only the error's text reaches the page; the answer is moved from and is not used
                // again.
                invocation.respond(false, std::move(answer).take_error().text);
            }
        }
        return true;
    }
    return false;
}

}  // namespace tolvane
