/*
 * Reads one named argument out of an invocation's payload, checked for kind, and turns every
 * refusal into the invalid-args text for that key and command. Each reader first asks
 * payload_value for the raw JSON and passes its error through unchanged. The optional readers pass
 * true, and a null pointer or a JSON null both become an empty optional. Type refusals describe
 * the offending value itself, so a bad list item is described, not the whole list.
 */
#include "router/args.h"

#include "support/json/messages.h"

namespace tolvane::router {
namespace {

Error refused(const shell::Invocation& call, std::string_view key, std::string reason) {
    return error(shell::invalid_args_text(key, call.command, reason));
}

Error wrong_type(const shell::Invocation& call, std::string_view key, const JsonValue& value,
                 std::string_view expected) {
    return refused(call, key, json::invalid_type(json::describe_value(value), expected));
}

}  // namespace

Result<std::string> text_arg(const shell::Invocation& call, std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    if (!(*value)->is_string()) return wrong_type(call, key, **value, json::kExpectString);
    return (*value)->get<std::string>();
}

Result<std::optional<std::string>> optional_text_arg(const shell::Invocation& call,
                                                     std::string_view key) {
    auto value = shell::payload_value(call, key, true);
    if (!value) return std::move(value).take_error();
    if (*value == nullptr || (*value)->is_null()) return std::optional<std::string>();
    if (!(*value)->is_string()) return wrong_type(call, key, **value, json::kExpectString);
    return std::optional<std::string>((*value)->get<std::string>());
}

Result<JsonValue> json_arg(const shell::Invocation& call, std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    // Any JSON kind is accepted, and the value is copied out of the payload.
    return JsonValue(**value);
}

Result<std::vector<std::string>> text_list_arg(const shell::Invocation& call,
                                               std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    if (!(*value)->is_array()) return wrong_type(call, key, **value, json::kExpectSequence);
    std::vector<std::string> out;
    out.reserve((*value)->size());
    // The first non-string item refuses the whole list; e.g. ["a", 2] is refused with the
    // description of 2, not of the array.
    for (const JsonValue& item : **value) {
        if (!item.is_string()) return wrong_type(call, key, item, json::kExpectString);
        out.push_back(item.get<std::string>());
    }
    return out;
}

Result<bool> bool_arg(const shell::Invocation& call, std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    if (!(*value)->is_boolean()) return wrong_type(call, key, **value, json::kExpectBoolean);
    return (*value)->get<bool>();
}

Result<uint64_t> u64_arg(const shell::Invocation& call, std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    const JsonValue& v = **value;
    // Only unsigned JSON numbers pass: 5 is accepted, -5 is refused below as out of range, and 5.0
    // or "5" is refused as the wrong type.
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_number_integer()) {
        // A negative integer is the right type with a value out of range.
        return refused(call, key, json::invalid_value(json::describe_value(v), json::kExpectU64));
    }
    return wrong_type(call, key, v, json::kExpectU64);
}

Result<std::optional<store::Account>> optional_account_arg(const shell::Invocation& call,
                                                           std::string_view key) {
    auto value = shell::payload_value(call, key, true);
    if (!value) return std::move(value).take_error();
    if (*value == nullptr || (*value)->is_null()) return std::optional<store::Account>();
    auto account = store::account_from_value(**value);
    // The record reader's own error text becomes the reason, under this key.
    if (!account) return refused(call, key, account.error());
    return std::move(*account);
}

Result<std::vector<reminders::Job>> jobs_arg(const shell::Invocation& call, std::string_view key) {
    auto value = shell::payload_value(call, key);
    if (!value) return std::move(value).take_error();
    auto jobs = reminders::jobs_from_value(**value);
    // A malformed jobs value is refused with the reason from jobs_from_value. Unlike in the
    // optional readers, a missing key here is an error from payload_value.
    if (!jobs) return refused(call, key, jobs.error());
    return std::move(*jobs);
}

}  // namespace tolvane::router
