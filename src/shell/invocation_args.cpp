#include "shell/invocation_args.h"

namespace tolvane::shell {
namespace {

// "command {cmd} missing required key {key}"
std::string missing_key_reason(std::string_view cmd, std::string_view key) {
    std::string out = "command ";
    out.append(cmd).append(" missing required key ").append(key);
    return out;
}

// "command {cmd} expected a value for key {key} but the IPC call used a bytes payload"
std::string bytes_payload_reason(std::string_view cmd, std::string_view key) {
    std::string out = "command ";
    out.append(cmd)
        .append(" expected a value for key ")
        .append(key)
        .append(" but the IPC call used a bytes payload");
    return out;
}

}  // namespace

std::string invalid_args_text(std::string_view key, std::string_view cmd, std::string_view reason) {
    std::string out = "invalid args `";
    out.append(key).append("` for command `").append(cmd).append("`: ").append(reason);
    return out;
}

std::string state_not_managed_text(std::string_view key, std::string_view cmd) {
    std::string out = "state not managed for field `";
    out.append(key).append("` on command `").append(cmd).append("`");
    return out;
}

Result<const JsonValue*> payload_value(const Invocation& call, std::string_view key,
                                       bool optional) {
    if (call.bytes) {
        return error(invalid_args_text(key, call.command, bytes_payload_reason(call.command, key)));
    }
    if (call.payload_error) {
        // Named after the argument that holds the fault, whichever argument is asked for.
        const std::string_view at = call.payload_error_key ? *call.payload_error_key : key;
        return error(invalid_args_text(at, call.command, *call.payload_error));
    }
    if (call.payload.is_object()) {
        auto it = call.payload.find(key);
        if (it != call.payload.end()) return &*it;
    }
    if (optional) return static_cast<const JsonValue*>(nullptr);
    return error(invalid_args_text(key, call.command, missing_key_reason(call.command, key)));
}

}  // namespace tolvane::shell
