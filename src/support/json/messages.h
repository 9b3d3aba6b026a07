// The readers' refusal texts, in one serde-like style so that every reader of records and
// command arguments describes a mismatch the same way:
//   invalid type: integer `42`, expected a string
//   invalid value: integer `-1`, expected u64
//   invalid length 3, expected struct Account with 6 elements
//   missing field `timezone`      duplicate field `captures`
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/json/value.h"

namespace tolvane::json {

// What a reader expected, as named in its messages.
inline constexpr std::string_view kExpectString = "a string";
inline constexpr std::string_view kExpectBoolean = "a boolean";
inline constexpr std::string_view kExpectU64 = "u64";
inline constexpr std::string_view kExpectSequence = "a sequence";
inline constexpr std::string_view kExpectFewerElements = "fewer elements in array";

std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view name);
std::string duplicate_field(std::string_view name);

// The found part of a message: null, boolean `true`, integer `42`, floating point `1.5`,
// string "abc", sequence, map.
std::string describe_value(const JsonValue& v);
std::string describe_unsigned(uint64_t n);
std::string describe_integer(int64_t n);
std::string describe_float(double d);
std::string describe_string(std::string_view s);

}  // namespace tolvane::json
