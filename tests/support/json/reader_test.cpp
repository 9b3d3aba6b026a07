/*
 * Checks the token tape reader and the typed reads built on it. A text becomes a flat tape of
 * tokens, a TapeCursor walks it by position, and the take_* and read_members helpers consume
 * values and advance the cursor. tape_of turns a parsed value back into a tape so that the same
 * readers work on values built in code. The error messages follow one wording whether a value is
 * read from a tape or from a parsed value.
 */
#include "support/json/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/json/messages.h"
#include "support/json/record.h"
#include "support/json/writer.h"

namespace tolvane::json {
namespace {

// Reads the single value of a text with one typed read; "ok" or the reader's message.
template <class Take>
std::string read_one(const std::string& text, Take take) {
    // A syntax failure is returned with a "syntax: " prefix so that it cannot be mistaken for a
    // typed-read message.
    auto tape = read_tape(text);
    if (!tape) return "syntax: " + tape.error();
    TapeCursor c{&*tape, 0};
    auto r = take(c);
    return r.ok() ? "ok" : r.error();
}

// Members arrive in text order, and a repeated key is visited again rather than merged.
TEST(ReadTape, KeepsMembersInTextOrderWithDuplicates) {
    auto tape = read_tape(R"( {"b":1,"a":[true,null],"b":{"x":"y"}} )");
    ASSERT_TRUE(tape.ok()) << tape.error();
    TapeCursor c{&*tape, 0};
    std::vector<std::string> seen;
    Status s = read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
        seen.push_back(std::string(key) + "=" + describe_token(peek(c)));
        // The callback must consume each value itself; skip_value moves the cursor past the whole
        // value, nested tokens included. The final check shows the cursor ends one past the last
        // token.
        skip_value(c);
        return ok_status();
    });
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(seen, (std::vector<std::string>{"b=integer `1`", "a=sequence", "b=map"}));
    EXPECT_EQ(c.pos, tape->tokens.size());
}

// Refused inputs are: empty or blank text, a leading byte-order mark, trailing text, two values, a
// trailing comma, a missing member value and a byte that is not valid UTF-8.
TEST(ReadTape, RefusesBadTextsAndDeepNesting) {
    const char* bad[] = {"",     "  ",   "\xEF\xBB\xBF{}", "{} x",
                         "{}{}", "[1,]", "{\"a\":}",       "[\"\xff\"]"};
    for (const char* text : bad) EXPECT_FALSE(read_tape(text).ok()) << text;
    // Trailing whitespace, CR and LF included, is accepted.
    EXPECT_TRUE(read_tape("{}\r\n\t ").ok());
    // Depth 127 is the deepest nesting accepted; depth 128 fails with the recursion message.
    EXPECT_TRUE(read_tape(std::string(127, '[') + std::string(127, ']')).ok());
    auto deep = read_tape(std::string(128, '[') + std::string(128, ']'));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "recursion limit exceeded");
}

// Container tokens hold their element or member count in size and the index of their closing token
// in end. Tracing the text: token 0 is the outer array with 4 elements, token 2 is [2,3] with 2,
// and token 6 is the object with 3 members, because its duplicate "a" counts twice.
TEST(ReadTape, CountsMembersAndElements) {
    auto tape = read_tape(R"([1,[2,3],{"a":1,"a":2,"b":[]},"s"])");
    ASSERT_TRUE(tape.ok());
    EXPECT_EQ(tape->tokens[0].size, 4u);
    EXPECT_EQ(tape->tokens[2].size, 2u);
    const Token& object = tape->tokens[6];
    ASSERT_EQ(object.type, TokenType::begin_object);
    EXPECT_EQ(object.size, 3u);
    EXPECT_EQ(tape->tokens[object.end].type, TokenType::end_object);
}

// When a generic value is built, a later duplicate key replaces the earlier one, and keys come out
// sorted. The integer text -0 is kept as the floating value -0.0.
TEST(TakeValue, BuildsAGenericValueWithTheLastDuplicate) {
    auto tape = read_tape(R"({"title":"a","id":"x","title":{"n":-0,"m":[1.5,-2,3]}})");
    ASSERT_TRUE(tape.ok());
    TapeCursor c{&*tape, 0};
    const JsonValue v = take_value(c);
    EXPECT_EQ(to_json(v), R"({"id":"x","title":{"m":[1.5,-2,3],"n":-0.0}})");
    EXPECT_EQ(c.pos, tape->tokens.size());
}

// A parsed value walked as a tape must look to the record readers like the text it came
// from, minus the duplicates; an integer built in code reads as the text's would.
TEST(TapeOf, WalksAValueAsItsTextWouldBeWalked) {
    const std::string text = R"({"b":[1,-2,1.5,"s",null,true,{}],"a":{"x":[]}})";
    Tape tape = tape_of(*parse_json(text));
    const Token& root = tape.tokens[0];
    ASSERT_EQ(root.type, TokenType::begin_object);
    EXPECT_EQ(root.size, 2u);
    EXPECT_EQ(root.end, tape.tokens.size() - 1);
    EXPECT_EQ(tape.tokens[1].text, "a");  // ascending key order
    TapeCursor c{&tape, 0};
    EXPECT_EQ(to_json(take_value(c)), R"({"a":{"x":[]},"b":[1,-2,1.5,"s",null,true,{}]})");
    EXPECT_EQ(c.pos, tape.tokens.size());

    // A value built from an int64_t must read as u64 just as the text 5 would.
    Tape built = tape_of(JsonValue(int64_t{5}));
    TapeCursor n{&built, 0};
    EXPECT_EQ(*take_u64(n), 5u);
}
// A nullptr entry skips that read for the case. Each message names the kind of value found, with
// its text, and the expected type.
TEST(TakeTyped, MessagesNameWhatWasFoundAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* u64;
        const char* string;
        const char* boolean;
    };
    const Case cases[] = {
        {"42", "ok", "invalid type: integer `42`, expected a string",
         "invalid type: integer `42`, expected a boolean"},
        {"18446744073709551615", "ok", nullptr, nullptr},
        {"-1", "invalid value: integer `-1`, expected u64", nullptr, nullptr},
        {"-0", "invalid type: floating point `-0.0`, expected u64", nullptr, nullptr},
        {"1.0", "invalid type: floating point `1.0`, expected u64", nullptr, nullptr},
        {"1.5", "invalid type: floating point `1.5`, expected u64", nullptr, nullptr},
        {"1e3", "invalid type: floating point `1000.0`, expected u64", nullptr, nullptr},
        {"18446744073709551616",
         "invalid type: floating point `1.8446744073709552e19`, expected u64", nullptr, nullptr},
        {"\"5\"", "invalid type: string \"5\", expected u64", "ok", nullptr},
        {"null", "invalid type: null, expected u64", "invalid type: null, expected a string",
         "invalid type: null, expected a boolean"},
        {"true", "invalid type: boolean `true`, expected u64", nullptr, "ok"},
        {"[]", "invalid type: sequence, expected u64", "invalid type: sequence, expected a string",
         nullptr},
        {"{}", "invalid type: map, expected u64", "invalid type: map, expected a string", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_one(c.text, take_u64), c.u64) << c.text;
        if (c.string) {
            EXPECT_EQ(read_one(c.text, take_string), c.string) << c.text;
        }
        if (c.boolean) {
            EXPECT_EQ(read_one(c.text, take_bool), c.boolean) << c.text;
        }
        // The same value read after parsing gives the same message.
        auto v = parse_json(c.text);
        ASSERT_TRUE(v.ok());
        auto from_value = read_value<uint64_t>(*v);
        EXPECT_EQ(from_value.ok() ? "ok" : from_value.error(), c.u64) << c.text;
        if (c.string) {
            auto s = read_value<std::string>(*v);
            EXPECT_EQ(s.ok() ? "ok" : s.error(), c.string) << c.text;
        }
        if (c.boolean) {
            auto b = read_value<bool>(*v);
            EXPECT_EQ(b.ok() ? "ok" : b.error(), c.boolean) << c.text;
        }
    }
    // take_value_list demands a sequence but accepts any element type.
    EXPECT_EQ(read_one("{\"a\":1}", take_value_list), "invalid type: map, expected a sequence");
    EXPECT_EQ(read_one("[1,{}]", take_value_list), "ok");
}

TEST(ValueReaders, StringListsAndSignedIntegersBuiltInCode) {
    // This is the signed counterpart of the tape check: 5 is accepted and -5 gets the range
    // message.
    EXPECT_EQ(*read_value<uint64_t>(JsonValue(int64_t{5})), 5u);
    EXPECT_EQ(read_value<uint64_t>(JsonValue(int64_t{-5})).error(),
              "invalid value: integer `-5`, expected u64");
    // An empty string is a valid list element. A non-string element or a non-list value gives the
    // element or list type message.
    auto ids = read_value<std::vector<std::string>>(*parse_json(R"(["a",""])"));
    ASSERT_TRUE(ids.ok());
    EXPECT_EQ(*ids, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(read_value<std::vector<std::string>>(*parse_json(R"(["a",1])")).error(),
              "invalid type: integer `1`, expected a string");
    EXPECT_EQ(read_value<std::vector<std::string>>(*parse_json(R"("a")")).error(),
              "invalid type: string \"a\", expected a sequence");
}

// Pins the exact wording of the field and length messages, and the escaping of quotes when a
// string value is described.
TEST(Messages, SerdeLikeWording) {
    EXPECT_EQ(missing_field("timezone"), "missing field `timezone`");
    EXPECT_EQ(duplicate_field("captures"), "duplicate field `captures`");
    EXPECT_EQ(invalid_length(3, "struct Account with 6 elements"),
              "invalid length 3, expected struct Account with 6 elements");
    EXPECT_EQ(describe_value(*parse_json(R"("a\"b")")), R"(string "a\"b")");
}

}  // namespace
}  // namespace tolvane::json
