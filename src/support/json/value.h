// The generic JSON value: captured tasks, the account's lists, command arguments and
// answers. Objects keep their members in a map ordered by key in ascending byte order; a
// key repeated in the input keeps its last value. Numbers are held as unsigned 64-bit
// (integers without fraction or exponent that fit), negative signed 64-bit, or double.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "support/result.h"

namespace tolvane {

using JsonValue = nlohmann::json;

// Most arrays and objects open at once that any of our JSON readers accepts.
inline constexpr std::size_t kMaxJsonNesting = 127;

// Parses one JSON text (RFC 8259): at most 127 arrays and objects open at once, nothing
// but white space after the value. The error text describes the fault.
Result<JsonValue> parse_json(std::string_view text);

// Equality as the stores compare values: same type and value; an integer and a double are
// never equal; objects are equal when they hold the same keys with equal values.
bool json_equal(const JsonValue& a, const JsonValue& b);

// How many arrays and objects are open at the deepest point of the value (0 for a scalar,
// 1 for [] or {}). Lets a command refuse a value that a store file could not read back.
std::size_t json_nesting_depth(const JsonValue& v);

}  // namespace tolvane
