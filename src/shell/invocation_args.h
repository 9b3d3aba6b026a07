// Taking one command argument from an invocation, for the router and the bridge's own
// window-shell commands alike. The value under a key is read by the record readers' rules
// (support/json/record.h), and every refusal is the full text the page receives:
// "invalid args `{key}` for command `{cmd}`: {reason}", or the state-not-managed text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shell/shell.h"
#include "support/guarded.h"
#include "support/json/record.h"

namespace tolvane::shell {

// "invalid args `{key}` for command `{cmd}`: {reason}"
std::string invalid_args_text(std::string_view key, std::string_view cmd, std::string_view reason);
// "state not managed for field `{key}` on command `{cmd}`"
std::string state_not_managed_text(std::string_view key, std::string_view cmd);

// The payload's value under `key`. Refusals come back as the full "invalid args" text:
// a bytes payload; an argument text that could not be read; a missing key or a payload
// that is no object (unless `optional`, which gives nullptr instead).
Result<const JsonValue*> payload_value(const Invocation& call, std::string_view key,
                                       bool optional = false);

// The value under `key` read by `read` (const JsonValue& -> Result<T>, whose error is the
// reason given after "invalid args"). With `optional`, a missing key is read as null.
template <class Read>
auto read_arg(const Invocation& call, std::string_view key, Read&& read, bool optional = false)
    -> decltype(read(std::declval<const JsonValue&>())) {
    auto value = payload_value(call, key, optional);
    if (!value) return std::move(value).take_error();
    const JsonValue null_value;
    auto out = read(*value ? **value : null_value);
    if (!out) return error(invalid_args_text(key, call.command, out.error()));
    return out;
}

// One of the record readers' plain kinds: std::string, bool, uint64_t, JsonValue (any
// value), std::vector<std::string>, std::optional<std::string> (missing or null: none).
template <class T>
Result<T> arg(const Invocation& call, std::string_view key) {
    constexpr bool optional = std::is_same_v<T, std::optional<std::string>>;
    return read_arg(
        call, key, [](const JsonValue& v) { return json::read_value<T>(v); }, optional);
}

// Managed state registered as Guarded<T>; never reads the payload.
template <class T>
Result<Guarded<T>*> state_arg(const Invocation& call, std::string_view key) {
    auto value = call.app->state().try_get<Guarded<T>>();
    if (!value) return error(state_not_managed_text(key, call.command));
    return value.get();  // registered values live until the process ends
}

}  // namespace tolvane::shell
