// The command bridge's wording for refused arguments, and the lookup of one payload key,
// shared by the router and the bridge's own window-shell commands.
#pragma once

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tolvane::shell {

// "invalid args `{key}` for command `{cmd}`: {reason}"
std::string invalid_args_text(std::string_view key, std::string_view cmd, std::string_view reason);
// "command {cmd} missing required key {key}"
std::string missing_key_reason(std::string_view cmd, std::string_view key);
// "command {cmd} expected a value for key {key} but the IPC call used a bytes payload"
std::string bytes_payload_reason(std::string_view cmd, std::string_view key);
// "state not managed for field `{key}` on command `{cmd}`"
std::string state_not_managed_text(std::string_view key, std::string_view cmd);

// The payload's value under `key`. Refusals come back as the full "invalid args" text:
// a bytes payload; an argument text that could not be read; a missing key or a payload
// that is no object (unless `optional`, which gives nullptr instead).
Result<const JsonValue*> payload_value(const Invocation& call, std::string_view key,
                                       bool optional = false);

}  // namespace tolvane::shell
