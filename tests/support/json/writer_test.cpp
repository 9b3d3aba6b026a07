/*
 * Checks the JSON writer. write_json_string escapes only quote, backslash and control bytes, and
 * write_json_double prints the shortest text that reads back to the same bits, always marked as a
 * double. to_json writes compact output with sorted keys, and the integer writers print plain
 * decimal. The round trips go through parse_json, so writer and reader are checked against each
 * other.
 */
#include "support/json/writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace tolvane {
namespace {

// These wrappers append into a fresh string, so each case compares one complete output.
std::string str(std::string_view s) {
    std::string out;
    write_json_string(out, s);
    return out;
}

std::string dbl(double d) {
    std::string out;
    write_json_double(out, d);
    return out;
}

TEST(WriteJsonString, EscapesOnlyQuoteBackslashAndControlBytes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00", 1), R"("\u0000")"},
        {"\x01\x0b\x1f", R"("\u0001\u000b\u001f")"},
        {"a/b", R"("a/b")"},
        {"\x7f", "\"\x7f\""},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"Ctrl\t+\n\"\\\x1f/\x7f\xc3\xb8", "\"Ctrl\\t+\\n\\\"\\\\\\u001f/\x7f\xc3\xb8\""},
    };
    for (const auto& c : cases) EXPECT_EQ(str(c.in), c.out) << c.out;
}

TEST(WriteJsonDouble, ShortestTextWithDecimalPointOrExponent) {
    struct Case {
        double in;
        const char* out;
    };
    // Integral values gain ".0". Plain decimal holds from 0.00001 up to 9999999999999998.0. From
    // 1e16 up and from 1e-6 down the writer switches to an exponent with no plus sign and no
    // leading zeros. 9007199254740993.0 has no exact double and is written as the double it rounds
    // to.
    const Case cases[] = {
        {1.5, "1.5"},
        {10.0, "10.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {100.0, "100.0"},
        {123456.789, "123456.789"},
        {1e15, "1000000000000000.0"},
        {9007199254740993.0, "9007199254740992.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e16"},
        {1e21, "1e21"},
        {-1e21, "-1e21"},
        {1.2345678901234568e17, "1.2345678901234568e17"},
        {1.8446744073709552e19, "1.8446744073709552e19"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {0.000001, "1e-6"},
        {1e-7, "1e-7"},
        {-2.5e-300, "-2.5e-300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
    };
    for (const auto& c : cases) EXPECT_EQ(dbl(c.in), c.out) << c.out;
    // Parsing cannot produce these; the writer still writes valid JSON.
    EXPECT_EQ(dbl(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(dbl(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(dbl(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(WriteJsonDouble, ReadsBackToTheSameBits) {
    // A fixed seed makes the 200000 random bit patterns the same on every run. Non-finite patterns
    // are skipped because they are written as null and could not read back as doubles.
    std::mt19937_64 rng(20260101);
    for (int i = 0; i < 200000; ++i) {
        const double d = std::bit_cast<double>(rng());
        if (!std::isfinite(d)) continue;
        const std::string text = dbl(d);
        auto back = parse_json(text);
        ASSERT_TRUE(back.ok()) << text;
        ASSERT_TRUE(back->is_number_float()) << text;
        // Comparing bits, unlike ==, also tells -0.0 from 0.0. Writing the value that was read
        // back must reproduce the same text.
        ASSERT_EQ(std::bit_cast<uint64_t>(back->get<double>()), std::bit_cast<uint64_t>(d)) << text;
        ASSERT_EQ(dbl(back->get<double>()), text);
    }
}

TEST(WriteJsonValue, CompactWithSortedKeys) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Whitespace disappears and integers keep the kind parsing gave them, while "-0" and "1E3"
    // come out as doubles. Keys are sorted at every level, a repeated key keeps its last value,
    // and escapes are rewritten in the writer's own form.
    const Case cases[] = {
        {" null ", "null"},
        {"[true, false]", "[true,false]"},
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-0", "-0.0"},
        {"1E3", "1000.0"},
        {"18446744073709551616", "1.8446744073709552e19"},
        {R"({ "title" : "x", "id" : "y", "a" : { "z" : [], "b" : {} } })",
         R"({"a":{"b":{},"z":[]},"id":"y","title":"x"})"},
        {R"({"k":1,"k":2})", R"({"k":2})"},
        {R"("\u00e9\/\u0001")", "\"\xc3\xa9/\\u0001\""},
    };
    for (const auto& c : cases) {
        auto v = parse_json(c.in);
        ASSERT_TRUE(v.ok()) << c.in;
        EXPECT_EQ(to_json(*v), c.out) << c.in;
    }
    EXPECT_EQ(to_json(JsonValue(int64_t{5})), "5");
    // A binary value has no JSON form and is written as null.
    EXPECT_EQ(to_json(JsonValue::binary({1, 2})), "null");
}

TEST(WriteJsonIntegers, PlainDecimal) {
    std::string out;
    // Every writer appends to the same string, so the spaces between calls show that none of them
    // clears the output first.
    write_json_u64(out, 0);
    out += ' ';
    write_json_u64(out, UINT64_MAX);
    out += ' ';
    write_json_i64(out, INT64_MIN);
    out += ' ';
    write_json_i64(out, -1);
    EXPECT_EQ(out, "0 18446744073709551615 -9223372036854775808 -1");
}

}  // namespace
}  // namespace tolvane
