/*
 * Reads typed values out of a parsed JsonValue and reports a mismatch with the texts from
 * messages.h. Every reader checks the value's kind before calling get, so get only runs on a kind
 * that fits.
 */
#include "support/json/value_reader.h"

#include "support/json/messages.h"

namespace tolvane::json {

Result<std::string> string_from_value(const JsonValue& v) {
    if (!v.is_string()) return error(invalid_type(describe_value(v), kExpectString));
    return v.get<std::string>();
}

Result<bool> bool_from_value(const JsonValue& v) {
    if (!v.is_boolean()) return error(invalid_type(describe_value(v), kExpectBoolean));
    return v.get<bool>();
}

Result<uint64_t> u64_from_value(const JsonValue& v) {
    // A value built in code may be a signed non-negative integer. It reaches the next branch and
    // is accepted through a cast.
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < 0) return error(invalid_value(describe_value(v), kExpectU64));
        return static_cast<uint64_t>(n);
    }
    return error(invalid_type(describe_value(v), kExpectU64));
}

Result<std::vector<std::string>> strings_from_value(const JsonValue& v) {
    if (!v.is_array()) return error(invalid_type(describe_value(v), kExpectSequence));
    std::vector<std::string> out;
    out.reserve(v.size());
    for (const auto& e : v) {
        auto s = string_from_value(e);
        // The first element that is not a string ends the read with that element's error.
        if (!s) return std::move(s).take_error();
        out.push_back(std::move(*s));
    }
    return out;
}

}  // namespace tolvane::json
