#include "support/json/value.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "support/json/sax_errors.h"

namespace tolvane {
namespace {

// Builds a JsonValue from nlohmann's SAX events, refusing deep nesting (the library's own
// parser has no limit) and keeping "-0" a double as the number rules require.
struct ValueBuilder {
    JsonValue root;
    std::vector<JsonValue*> open;
    std::string pending_key;
    std::string error;

    JsonValue* place(JsonValue v) {
        if (open.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue& top = *open.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        JsonValue& slot = top[pending_key];  // a repeated key keeps its last value
        slot = std::move(v);
        return &slot;
    }
    bool open_container(JsonValue v) {
        if (open.size() >= kMaxJsonNesting) {
            error = json::kNestingTooDeep;
            return false;
        }
        open.push_back(place(std::move(v)));
        return true;
    }

    bool null() { return place(nullptr), true; }
    bool boolean(bool b) { return place(b), true; }
    bool number_integer(int64_t n) {
        // The lexer hands "-0" over as a negative integer of value 0.
        if (n == 0) return place(-0.0), true;
        return place(n), true;
    }
    bool number_unsigned(uint64_t n) { return place(n), true; }
    bool number_float(double d, const std::string&) { return place(d), true; }
    bool string(std::string& s) { return place(std::move(s)), true; }
    bool binary(JsonValue::binary_t&) { return false; }
    bool start_object(std::size_t) { return open_container(JsonValue::object()); }
    bool key(std::string& k) { return pending_key = std::move(k), true; }
    bool end_object() { return open.pop_back(), true; }
    bool start_array(std::size_t) { return open_container(JsonValue::array()); }
    bool end_array() { return open.pop_back(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = json::sax_error_text(e);
        return false;
    }
};

bool same_integer(const JsonValue& a, const JsonValue& b) {
    const bool a_neg = a.is_number_integer() && a.get<int64_t>() < 0;
    const bool b_neg = b.is_number_integer() && b.get<int64_t>() < 0;
    if (a_neg != b_neg) return false;
    if (a_neg) return a.get<int64_t>() == b.get<int64_t>();
    return a.get<uint64_t>() == b.get<uint64_t>();
}

}  // namespace

Result<JsonValue> parse_json(std::string_view text) {
    if (auto fault = json::text_fault(text); !fault.empty()) return error(std::string(fault));
    ValueBuilder builder;
    try {
        if (!JsonValue::sax_parse(text.begin(), text.end(), &builder)) {
            return error(builder.error.empty() ? "invalid JSON" : builder.error);
        }
    } catch (const std::exception& e) {
        return error(e.what());
    }
    return std::move(builder.root);
}

bool json_equal(const JsonValue& a, const JsonValue& b) {
    const bool a_int = a.is_number_integer();  // unsigned counts as integer too
    const bool b_int = b.is_number_integer();
    if (a_int || b_int) return a_int && b_int && same_integer(a, b);
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case JsonValue::value_t::number_float:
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
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
                if (i->first != j->first || !json_equal(i->second, j->second)) return false;
            }
            return true;
        }
        default:
            return a == b;
    }
}

std::size_t json_nesting_depth(const JsonValue& v) {
    if (!v.is_structured()) return 0;
    std::size_t deepest = 0;
    for (const auto& child : v) deepest = std::max(deepest, json_nesting_depth(child));
    return deepest + 1;
}

}  // namespace tolvane
