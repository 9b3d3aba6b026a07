/*
 * Writes values as compact JSON onto the end of a caller's string. write_json_value switches on
 * the value's kind and recurses into arrays and objects; strings go through the escaper and
 * numbers through to_chars. A double gets its shortest round-trip digits in scientific form from
 * to_chars. Those digits are then rewritten as plain decimal when the exponent lies from -5 to 15,
 * and kept in scientific form otherwise.
 */
#include "support/json/writer.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tolvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool needs_escape(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

void write_escape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
    }
}

// Decimal notation from the shortest digits d1 d2 .. dn of value d1.d2..dn * 10^exp.
void write_decimal(std::string& out, std::string_view digits, int exp) {
    // Example: digits "15" with exp -3 gives "0." plus two zeros plus "15", which is "0.0015".
    if (exp < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exp - 1), '0');
        out += digits;
        return;
    }
    // Example: digits "1" with exp 1 gives whole = 2 and "10.0". Digits "125" with exp 0 give
    // whole = 1 and "1.25".
    const size_t whole = static_cast<size_t>(exp) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
        return;
    }
    out += digits.substr(0, whole);
    out += '.';
    out += digits.substr(whole);
}

// Example: "1" with exp 21 gives "1e21"; "15" with exp -7 gives "1.5e-7".
void write_scientific(std::string& out, std::string_view digits, int exp) {
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'e';
    write_json_i64(out, exp);
}

}  // namespace

void write_json_string(std::string& out, std::string_view s) {
    out += '"';
    // Bytes that need no escape are copied in whole runs rather than one at a time.
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!needs_escape(c)) continue;
        out.append(s.data() + run, i - run);
        write_escape(out, c);
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void write_json_u64(std::string& out, uint64_t n) {
    // 24 bytes hold the longest uint64_t (20 digits) and the longest int64_t (19 digits and a
    // sign).
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void write_json_i64(std::string& out, int64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void write_json_double(std::string& out, double d) {
    // NaN and the infinities have no JSON form, so they are written as null.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Zero is handled on its own so that its sign survives as "-0.0".
    if (d == 0) {
        out += std::signbit(d) ? "-0.0" : "0.0";
        return;
    }
    // Shortest round-trip digits in the form [-]d[.ddd]e(+|-)xx.
    char buf[40];
    // Scientific format without a precision yields the shortest digits that read back to the same
    // double.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    // e > 1 only when there is a fraction. For "1.5e+00", e is 3 and digits become "15"; for
    // "1e+21", e is 1 and digits stay "1".
    if (e > 1) digits.append(text.substr(2, e - 2));
    int exp = 0;
    std::string_view exp_text = text.substr(e + 1);
    // from_chars refuses a leading '+', so it is dropped; "-07" parses to -7.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);
    // 1e-5 gives "0.00001" and 1e-6 gives "1e-6"; 1e15 gives "1000000000000000.0" and 1e16 gives
    // "1e16".
    if (exp >= -5 && exp < 16) {
        write_decimal(out, digits, exp);
    } else {
        write_scientific(out, digits, exp);
    }
}

void write_json_value(std::string& out, const JsonValue& v) {
    using T = JsonValue::value_t;
    switch (v.type()) {
        case T::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case T::number_unsigned:
            write_json_u64(out, v.get<uint64_t>());
            return;
        case T::number_integer:
            write_json_i64(out, v.get<int64_t>());
            return;
        case T::number_float:
            write_json_double(out, v.get<double>());
            return;
        case T::string:
            write_json_string(out, v.get_ref<const std::string&>());
            return;
        case T::array: {
            out += '[';
            bool first = true;
            for (const auto& e : v.get_ref<const JsonValue::array_t&>()) {
                if (!first) out += ',';
                first = false;
                write_json_value(out, e);
            }
            out += ']';
            return;
        }
        case T::object: {
            out += '{';
            bool first = true;
            // object_t iterates in ascending key order, so the same object always produces the
            // same text.
            for (const auto& [key, value] : v.get_ref<const JsonValue::object_t&>()) {
                if (!first) out += ',';
                first = false;
                write_json_string(out, key);
                out += ':';
                write_json_value(out, value);
            }
            out += '}';
            return;
        }
        default:  // null, and the kinds JSON text cannot hold (binary, discarded)
            out += "null";
    }
}

std::string to_json(const JsonValue& v) {
    std::string out;
    write_json_value(out, v);
    return out;
}

}  // namespace tolvane
