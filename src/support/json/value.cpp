/*
 * Parses JSON text in two steps: json::read_tape first turns the text into a token tape, then
 * json::take_value builds the value from a cursor over that tape. The other two functions are pure
 * walks over a finished value. json_equal holds integers apart from doubles and compares two
 * integers by sign first, then by magnitude. json_nesting_depth recurses into every child and
 * keeps the deepest result.
 */
#include "support/json/value.h"

#include <algorithm>
#include <utility>

#include "support/json/reader.h"

namespace tolvane {
namespace {

// A negative value only equals another negative value. Two non-negative values compare as
// uint64_t, so an unsigned 5 equals a signed 5. Testing the sign first keeps -1, read as uint64_t,
// from matching 18446744073709551615.
bool same_integer(const JsonValue& a, const JsonValue& b) {
    const bool a_neg = a.is_number_integer() && a.get<int64_t>() < 0;
    const bool b_neg = b.is_number_integer() && b.get<int64_t>() < 0;
    if (a_neg != b_neg) return false;
    if (a_neg) return a.get<int64_t>() == b.get<int64_t>();
    return a.get<uint64_t>() == b.get<uint64_t>();
}

}  // namespace

// Any error from read_tape is passed up unchanged. The cursor starts at the tape's first token.
Result<JsonValue> parse_json(std::string_view text) {
    auto tape = json::read_tape(text);
    if (!tape) return std::move(tape).take_error();
    json::TapeCursor c{&*tape, 0};
    return json::take_value(c);
}

bool json_equal(const JsonValue& a, const JsonValue& b) {
    const bool a_int = a.is_number_integer();  // unsigned counts as integer too
    const bool b_int = b.is_number_integer();
    // If either side is an integer, both must be integers, so 1 and 1.0 are unequal. The library's
    // == in the default case is reached only by values that are not numbers.
    if (a_int || b_int) return a_int && b_int && same_integer(a, b);
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case JsonValue::value_t::number_float:
            // Plain double comparison, so 0.0 equals -0.0 and a NaN equals nothing.
            return a.get<double>() == b.get<double>();
        case JsonValue::value_t::array: {
            const auto& x = a.get_ref<const JsonValue::array_t&>();
            const auto& y = b.get_ref<const JsonValue::array_t&>();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i) {
                if (!json_equal(x[i], y[i])) return false;
            }
            return true;
        }
        case JsonValue::value_t::object: {
            const auto& x = a.get_ref<const JsonValue::object_t&>();
            const auto& y = b.get_ref<const JsonValue::object_t&>();
            if (x.size() != y.size()) return false;
            // Both maps are ordered by key and their sizes already match, so walking them in step
            // pairs equal keys exactly when the key sets are the same, and j never passes y's end.
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
                if (i->first != j->first || !json_equal(i->second, j->second)) return false;
            }
            return true;
        }
        default:
            return a == b;
    }
}

// Example: [[1],{}] has two children of depth 1 each, so its depth is 2.
std::size_t json_nesting_depth(const JsonValue& v) {
    if (!v.is_structured()) return 0;
    std::size_t deepest = 0;
    for (const auto& child : v) deepest = std::max(deepest, json_nesting_depth(child));
    return deepest + 1;
}

}  // namespace tolvane
