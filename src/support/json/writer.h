// The compact JSON writer of the store files and command answers: no white space, keys in
// the order the caller writes them, generic objects with keys in ascending byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/json/value.h"

namespace tolvane {

// A JSON string: only '"', '\\' and bytes below 0x20 are escaped (\b \f \n \r \t, else
// \u00xx in lower-case hex); every other byte, 0x7F and non-ASCII UTF-8 included, as is.
void write_json_string(std::string& out, std::string_view s);
void write_json_u64(std::string& out, uint64_t n);
void write_json_i64(std::string& out, int64_t n);
// Shortest text that reads back to the same double: 1.5, 10.0, 1e21, 1e-7.
void write_json_double(std::string& out, double d);
void write_json_value(std::string& out, const JsonValue& v);
std::string to_json(const JsonValue& v);

}  // namespace tolvane
