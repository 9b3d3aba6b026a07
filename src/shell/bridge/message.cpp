#include "shell/bridge/message.h"

#include <cstdint>
#include <vector>

namespace tolvane::shell {
namespace {

// The bytes of a "b" payload; false when it is not a list of byte values.
bool read_bytes(std::string_view text, std::vector<uint8_t>& out) {
    auto list = parse_json(text);
    if (!list || !list->is_array()) return false;
    for (const JsonValue& v : *list) {
        if (!v.is_number_unsigned() || v.get<uint64_t>() > 255) return false;
        out.push_back(static_cast<uint8_t>(v.get<uint64_t>()));
    }
    return true;
}

}  // namespace

BridgeMessage split_message(std::string_view text) {
    BridgeMessage m;
    const size_t first = text.find('\n');
    m.key = text.substr(0, first);
    if (first == std::string_view::npos) return m;
    const size_t last = text.rfind('\n');
    if (last == first) return m;
    m.has_command = true;
    m.command = text.substr(first + 1, last - first - 1);
    if (last + 1 < text.size()) {
        m.kind = text[last + 1];
        m.payload = text.substr(last + 2);
    }
    return m;
}

Status read_payload(const BridgeMessage& message, Invocation& invocation) {
    if (message.kind == 'b') {
        std::vector<uint8_t> data;
        if (!read_bytes(message.payload, data)) {
            return error("invalid bridge message: bytes must be a list of byte values");
        }
        invocation.bytes = std::move(data);
        return ok_status();
    }
    if (message.kind != 'a') return error("invalid bridge message: unknown payload kind");
    if (message.payload.empty()) return ok_status();  // no arguments: an empty object
    auto args = parse_json(message.payload);
    if (args) {
        invocation.payload = std::move(*args);
    } else {
        invocation.payload_error = args.error();
    }
    return ok_status();
}

std::string message_text(std::string_view key, std::string_view command,
                         std::string_view args_json) {
    std::string text;
    text.append(key).append("\n").append(command).append("\na").append(args_json);
    return text;
}

}  // namespace tolvane::shell
