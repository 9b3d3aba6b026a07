/*
 * Checks the JSON reader and its two helpers. parse_json must keep each number's integer, unsigned
 * or floating kind, and refuse every text the JSON grammar refuses as well as any NUL byte. It
 * must also cap nesting at 127 open containers and return objects sorted by key, with the last
 * value of a repeated key winning. json_equal and json_nesting_depth are tested on values that
 * parse_json built, so their expectations rely on the number kinds the reader picks.
 */
#include "support/json/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace tolvane {
namespace {

using namespace std::string_view_literals;

// Builds depth opening brackets followed by as many closing ones; depth 3 gives "[[[]]]", a text
// exactly depth containers deep.
std::string nested_arrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ParseJson, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        JsonValue::value_t type;
    };
    using T = JsonValue::value_t;
    // Each kind is tested at its edges. Non-negative integers up to UINT64_MAX stay unsigned and
    // negatives down to INT64_MIN stay signed. One past either end, any fraction or exponent, and
    // "-0" all become doubles.
    const Case cases[] = {
        {"0", T::number_unsigned},
        {"18446744073709551615", T::number_unsigned},
        {"18446744073709551616", T::number_float},  // too large: a double
        {"-1", T::number_integer},
        {"-9223372036854775808", T::number_integer},
        {"-9223372036854775809", T::number_float},
        {"-0", T::number_float},
        {"1.0", T::number_float},
        {"1e3", T::number_float},
        {"-0.0", T::number_float},
    };
    for (const auto& c : cases) {
        auto v = parse_json(c.text);
        ASSERT_TRUE(v.ok()) << c.text << ": " << v.error();
        EXPECT_EQ(v->type(), c.type) << c.text;
    }
    EXPECT_EQ(parse_json("18446744073709551615")->get<uint64_t>(), UINT64_MAX);
    EXPECT_EQ(parse_json("-9223372036854775808")->get<int64_t>(), INT64_MIN);
    // "-0" is read as a double so its sign survives; it compares equal to 0.0, and only signbit
    // tells the two apart.
    const double minus_zero = parse_json("-0")->get<double>();
    EXPECT_EQ(minus_zero, 0.0);
    EXPECT_TRUE(std::signbit(minus_zero));
}

TEST(ParseJson, RefusesWhatRfc8259Refuses) {
    // Covers trailing content, a second top-level value, trailing commas, leading zeros and plus
    // signs, non-finite and overflowing numbers, comments, a raw tab inside a string, a lone
    // escaped surrogate, an unknown escape, malformed bytes and missing separators.
    const char* bad[] = {
        "",         " \t\n\r ",     "[1] x",     "[1][2]",       "{\"a\":1,}",  "[1,]",
        "01",       "+1",           ".5",        "NaN",          "Infinity",    "1e400",
        "'a'",      "[1] // c",     "/* c */ 1", "\"\t\"",       "\"\\ud800\"", "\"\\x41\"",
        "\"\xff\"", "\"\xc0\xaf\"", "{\"a\" 1}", "[true false]", "nul",         "\xEF\xBB\xBF[]",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(parse_json(text).ok()) << text;
    }
    // The library's lexer takes a NUL for the end of the input.
    for (std::string_view text : {"123\0"sv, "[1] \0 x"sv, "{}\0{}"sv}) {
        // The sv literals carry their own length, so the bytes after each NUL reach parse_json.
        // The expected message shows the NUL is refused by name instead of being taken as the end
        // of the input.
        auto value = parse_json(text);
        ASSERT_FALSE(value.ok()) << text;
        EXPECT_EQ(value.error(), "NUL byte in the text");
    }
    // Whitespace around a value is accepted, and an escaped surrogate pair parses where the lone
    // high surrogate above did not.
    EXPECT_TRUE(parse_json(" [1] \n\t\r").ok());
    EXPECT_TRUE(parse_json("\"\\ud83d\\ude00\"").ok());
}

TEST(ParseJson, NestingLimitIs127OpenContainers) {
    // 127 nested arrays parse, but the 128th open container fails with the recursion-limit
    // message.
    EXPECT_TRUE(parse_json(nested_arrays(127)).ok());
    auto deep = parse_json(nested_arrays(128));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "recursion limit exceeded");

    std::string objects;
    // Builds 127 objects, each holding the next under key "a", closed by 127 braces. Wrapping them
    // in one array makes 128 open containers and must fail, so objects count toward the same limit
    // as arrays.
    for (int i = 0; i < 127; ++i) objects += "{\"a\":";
    objects += "1" + std::string(127, '}');
    EXPECT_TRUE(parse_json(objects).ok());
    EXPECT_FALSE(parse_json("[" + objects + "]").ok());
    // Depth counts containers open at once, not their number.
    std::string wide = "[";
    // Each of the 500 siblings is 100 deep, and with the outer array the depth reaches 101 at
    // most. The text still holds over 50000 containers, all accepted.
    for (int i = 0; i < 500; ++i) wide += nested_arrays(100) + ",";
    wide += "1]";
    EXPECT_TRUE(parse_json(wide).ok());
}

TEST(ParseJson, ObjectsAreOrderedByKeyAndRepeatedKeysKeepTheLastValue) {
    // Five members with one key repeated. size counts 4 distinct keys and "title" keeps the later
    // "b". Iteration is in byte order, so upper-case "Z" comes before the lower-case keys and the
    // multi-byte key comes last.
    auto v = parse_json(R"({"title":"a","id":"x","title":"b","\u00e9":1,"Z":2})");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->size(), 4u);
    EXPECT_EQ((*v)["title"], "b");
    std::string keys;
    for (const auto& [k, _] : v->items()) keys += k + ",";
    EXPECT_EQ(keys, "Z,id,title,\xc3\xa9,");
    // A repeated key whose values are containers.
    auto w = parse_json(R"({"a":[1,2],"a":{"b":true}})");
    ASSERT_TRUE(w.ok());
    EXPECT_TRUE((*w)["a"].is_object());
}

TEST(JsonEqual, ComparesTypeAndValue) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"1", "1", true},
        {"1", "1.0", false},  // an integer is never equal to a double
        {"-1", "-1.0", false},
        {"-1", "-1", true},
        {"1.5", "1.5", true},
        {"-0", "0.0", true},
        {"0", "-0", false},
        {"null", "null", true},
        {"null", "false", false},
        {"\"a\"", "\"a\"", true},
        {"\"a\"", "\"b\"", false},
        {"[1,[2]]", "[1,[2]]", true},
        {"[1,[2]]", "[1,[2.0]]", false},
        {"[1]", "[1,1]", false},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
        {R"({"a":1})", R"({"a":1,"b":2})", false},
        {R"({"a":1})", R"({"b":1})", false},
        {R"({"a":1})", R"({"a":1.0})", false},
        {"{}", "[]", false},
    };
    for (const auto& c : cases) {
        auto a = parse_json(c.a);
        auto b = parse_json(c.b);
        ASSERT_TRUE(a.ok() && b.ok()) << c.a << " " << c.b;
        EXPECT_EQ(json_equal(*a, *b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(json_equal(*b, *a), c.equal) << c.b << " vs " << c.a;
    }
    // A value built in code as a signed integer equals the parsed unsigned one.
    EXPECT_TRUE(json_equal(JsonValue(int64_t{7}), JsonValue(uint64_t{7})));
    EXPECT_FALSE(json_equal(JsonValue(int64_t{-7}), JsonValue(uint64_t{7})));
}

TEST(JsonNestingDepth, CountsOpenContainers) {
    EXPECT_EQ(json_nesting_depth(*parse_json("1")), 0u);
    EXPECT_EQ(json_nesting_depth(*parse_json("[]")), 1u);
    // The deepest path is object, array, object, array: four containers. A bare scalar counts
    // zero.
    EXPECT_EQ(json_nesting_depth(*parse_json(R"({"a":[1,{"b":[]}],"c":2})")), 4u);
    EXPECT_EQ(json_nesting_depth(*parse_json(nested_arrays(127))), 127u);
}

}  // namespace
}  // namespace tolvane
