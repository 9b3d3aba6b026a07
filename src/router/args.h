// Taking one command argument from the invocation, by kind. Every refusal is the full text
// the page receives ("invalid args `{key}` for command `{cmd}`: {reason}", or the
// state-not-managed text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminders/records.h"
#include "shell/invocation_args.h"
#include "shell/shell.h"
#include "store/records.h"
#include "support/guarded.h"

namespace tolvane::router {

Result<std::string> text_arg(const shell::Invocation& call, std::string_view key);
Result<std::optional<std::string>> optional_text_arg(const shell::Invocation& call,
                                                     std::string_view key);
Result<JsonValue> json_arg(const shell::Invocation& call, std::string_view key);
Result<std::vector<std::string>> text_list_arg(const shell::Invocation& call, std::string_view key);
Result<bool> bool_arg(const shell::Invocation& call, std::string_view key);
Result<uint64_t> u64_arg(const shell::Invocation& call, std::string_view key);
Result<std::optional<store::Account>> optional_account_arg(const shell::Invocation& call,
                                                           std::string_view key);
Result<std::vector<reminders::Job>> jobs_arg(const shell::Invocation& call, std::string_view key);

// Managed state registered as Guarded<T>; never reads the payload.
template <class T>
Result<Guarded<T>*> state_arg(const shell::Invocation& call, std::string_view key) {
    auto value = call.app->state().try_get<Guarded<T>>();
    if (!value) return error(shell::state_not_managed_text(key, call.command));
    return value.get();  // registered values live until the process ends
}

}  // namespace tolvane::router
