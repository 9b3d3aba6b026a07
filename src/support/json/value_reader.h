// Typed reads of an already parsed value (command arguments, record fields of a value).
// The error text is the reader's message (messages.h), e.g. "invalid type: integer `42`,
// expected a string"; the command bridge wraps it in its "invalid args" text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/result.h"

namespace tolvane::json {

Result<std::string> string_from_value(const JsonValue& v);
Result<bool> bool_from_value(const JsonValue& v);
// A non-negative integer that fits 64 bits; a negative integer is an invalid value, a
// double (also a whole one, or -0.0) an invalid type.
Result<uint64_t> u64_from_value(const JsonValue& v);
Result<std::vector<std::string>> strings_from_value(const JsonValue& v);

}  // namespace tolvane::json
