// The text the bridge script posts for one call. Key, command name and arguments stand
// apart, so that the key is checked and the command read before the arguments are parsed,
// and a call with the right key is answered even when its arguments cannot be read:
//   <key> LF <command> LF "a" <the arguments as JSON text, or nothing>
//   <key> LF <command> LF "b" <a JSON array of byte values>
// Neither the key nor the JSON.stringify text of the arguments holds a line feed, so the
// command is everything between the first and the last one.
#pragma once

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tolvane::shell {

struct BridgeMessage {
    std::string_view key;
    bool has_command = false;  // false: the text ends after the key
    std::string_view command;
    char kind = 0;  // 'a' arguments, 'b' bytes
    std::string_view payload;
};

BridgeMessage split_message(std::string_view text);

// Fills the invocation's payload. Arguments that cannot be read are kept as
// `payload_error`, which every payload argument then refuses, naming the argument whose value
// holds the fault (`payload_error_key`) when there is one. The error is the bridge's
// "invalid bridge message: ..." text.
Status read_payload(const BridgeMessage& message, Invocation& invocation);

// The text for one call with arguments, as the bridge script writes it.
std::string message_text(std::string_view key, std::string_view command,
                         std::string_view args_json);

}  // namespace tolvane::shell
