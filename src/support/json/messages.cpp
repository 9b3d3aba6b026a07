/*
 * Builds the readers' refusal texts. The invalid_* and *_field functions join a found part to an
 * expectation, and the describe_* functions produce that found part. Numbers and strings in the
 * found part go through the JSON writer, so they read as they would in JSON text.
 */
#include "support/json/messages.h"

#include "support/json/writer.h"

namespace tolvane::json {

std::string invalid_type(std::string_view found, std::string_view expected) {
    std::string m = "invalid type: ";
    m += found;
    m += ", expected ";
    m += expected;
    return m;
}

std::string invalid_value(std::string_view found, std::string_view expected) {
    std::string m = "invalid value: ";
    m += found;
    m += ", expected ";
    m += expected;
    return m;
}

std::string invalid_length(std::size_t length, std::string_view expected) {
    std::string m = "invalid length ";
    m += std::to_string(length);
    m += ", expected ";
    m += expected;
    return m;
}

std::string missing_field(std::string_view name) {
    std::string m = "missing field `";
    m += name;
    m += '`';
    return m;
}

std::string duplicate_field(std::string_view name) {
    std::string m = "duplicate field `";
    m += name;
    m += '`';
    return m;
}

std::string describe_unsigned(uint64_t n) {
    std::string m = "integer `";
    // Written by the JSON writer, so 42 reads as integer `42`.
    write_json_u64(m, n);
    m += '`';
    return m;
}

std::string describe_integer(int64_t n) {
    std::string m = "integer `";
    write_json_i64(m, n);
    m += '`';
    return m;
}

std::string describe_float(double d) {
    std::string m = "floating point `";
    write_json_double(m, d);
    m += '`';
    return m;
}

std::string describe_string(std::string_view s) {
    std::string m = "string ";
    // The writer supplies the quotes and escapes, giving string "abc"; strings get no backticks.
    write_json_string(m, s);
    return m;
}

// Uses the same wording as describe_token, so an already parsed value and a tape token describe a
// mismatch alike.
std::string describe_value(const JsonValue& v) {
    using T = JsonValue::value_t;
    switch (v.type()) {
        case T::boolean:
            return v.get<bool>() ? "boolean `true`" : "boolean `false`";
        case T::number_unsigned:
            return describe_unsigned(v.get<uint64_t>());
        case T::number_integer:
            return describe_integer(v.get<int64_t>());
        case T::number_float:
            return describe_float(v.get<double>());
        case T::string:
            return describe_string(v.get_ref<const std::string&>());
        case T::array:
            return "sequence";
        case T::object:
            return "map";
        // Null, and any other kind not listed above, is described as null.
        default:
            return "null";
    }
}

}  // namespace tolvane::json
