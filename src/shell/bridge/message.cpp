#include "shell/bridge/message.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::shell {
namespace {

// Follows an argument text up to where it stops being readable, and keeps the top-level
// member whose value was being read there: that argument is the one a refusal names.
struct MemberWatch {
    size_t depth = 0;
    bool top_object = false;
    std::string member;
    bool in_value = false;

    bool value() {
        if (depth == 1) in_value = false;
        return true;
    }
    bool open(bool object) {
        if (depth == 0) top_object = object;
        return ++depth <= kMaxJsonNesting;  // the reader's own limit, which stops it there
    }
    bool close() {
        --depth;
        return value();
    }
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(int64_t) { return value(); }
    bool number_unsigned(uint64_t) { return value(); }
    bool number_float(double, const std::string&) { return value(); }
    bool string(std::string&) { return value(); }
    bool binary(JsonValue::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(true); }
    bool key(std::string& k) {
        if (depth == 1) {
            member = k;
            in_value = true;
        }
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }
};

// The key of the top-level member in whose value the text cannot be read, if there is one.
std::optional<std::string> member_at_fault(std::string_view text) {
    MemberWatch watch;
    try {
        if (JsonValue::sax_parse(text.begin(), text.end(), &watch)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!watch.top_object || watch.depth == 0 || !watch.in_value) return std::nullopt;
    return watch.member;
}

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
        invocation.payload_error_key = member_at_fault(message.payload);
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
