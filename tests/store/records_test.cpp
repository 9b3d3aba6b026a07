/*
 * Tests the store's record text: parse_store_data reads a whole file into Data (an optional
 * account, the captures and the shortcut), write_store_data writes Data back in one fixed form,
 * and account_from_value, write_account_json and accounts_equal handle the account alone. Records
 * may be objects with named keys or arrays that give the fields by position, and fields left out
 * take defaults. The cases check the exact messages for refused input, byte-for-byte write-back of
 * a fixture, escaping and the nesting limit. The helpers fold success and failure into one string,
 * so a single comparison checks either outcome.
 */
#include "store/records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/json/writer.h"
#include "texts.h"

namespace tolvane::store {
namespace {

using texts::kDefaultFile;

// Binary mode keeps the fixture's bytes, line endings included, for the byte-for-byte check. A
// file that cannot be opened yields an empty string, which the caller refuses with
// ASSERT_FALSE(text.empty()).
std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(TOLVANE_SOURCE_DIR) + "/tests/store/fixtures/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string written(const Data& d) {
    std::string out;
    write_store_data(out, d);
    return out;
}

// "ok" and the written record, or the reader's message.
std::string read_and_write(std::string_view text) {
    // On failure the message gets an "error: " prefix, so it can never be mistaken for written
    // record text.
    auto d = parse_store_data(text);
    return d.ok() ? written(*d) : "error: " + d.error();
}

// One capture whose task is `depth` nested empty arrays. For example, depth 2 gives
// {"captures":[{"userId":"u","task":[[]]}]}.
std::string nested_task(size_t depth) {
    return R"({"captures":[{"userId":"u","task":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}";
}

// Writing the parsed fixture must reproduce it exactly, so the writer's key order, number forms
// and spacing must all match the fixture. The test also checks that createdAt survives as an
// unsigned integer inside the task value.
TEST(StoreRecords, WorkedExampleReadsAndWritesBackByteForByte) {
    const std::string text = read_fixture("worked_example.json");
    ASSERT_FALSE(text.empty());
    auto d = parse_store_data(text);
    ASSERT_TRUE(d.ok()) << d.error();
    ASSERT_TRUE(d->account.has_value());
    EXPECT_EQ(d->account->id, "u-5120");
    EXPECT_EQ(d->account->name, "Sam");
    EXPECT_EQ(d->account->locale, "en");
    EXPECT_EQ(d->account->timezone, "Europe/Oslo");
    EXPECT_EQ(d->account->expires_at, 1767830400000u);
    ASSERT_EQ(d->account->lists.size(), 1u);
    // List entries are kept as plain JSON values and can be indexed by key.
    EXPECT_EQ(d->account->lists[0]["color"], "teal");
    ASSERT_EQ(d->captures.size(), 1u);
    EXPECT_EQ(d->captures[0].user_id, "u-5120");
    EXPECT_EQ(d->captures[0].task["title"], "Call the bank");
    EXPECT_TRUE(d->captures[0].task["createdAt"].is_number_unsigned());
    EXPECT_EQ(d->shortcut, "Control+Shift+A");
    EXPECT_EQ(written(*d), text);
}

// Each form here is written back as kDefaultFile. That covers the object with empty captures, the
// positional [account, captures] array with surrounding whitespace, an explicit default shortcut
// or null account, and unknown keys, which are dropped even when repeated. A missing shortcut
// therefore becomes "Control+Shift+A".
TEST(StoreRecords, ShortestFormsReadAsTheDefaultRecord) {
    const char* texts[] = {
        R"({"captures":[]})",
        R"([null,[]])",
        " \t\r\n[null,[]] \n",
        R"([null,[],"Control+Shift+A"])",
        R"({"shortcut":"Control+Shift+A","captures":[],"account":null})",
        R"({"x":1,"captures":[],"x":{"deep":[1,2,{"y":null}]}})",  // other keys may repeat
        kDefaultFile,
    };
    for (const char* text : texts) EXPECT_EQ(read_and_write(text), kDefaultFile) << text;
}

// Input that is empty or whitespace only is refused, and so is a leading byte-order mark. A
// top-level array needs two or three elements. The known keys captures, account and shortcut may
// not repeat, unlike unknown keys. Nothing may follow the closing bracket or brace.
TEST(StoreRecords, RefusesWhatTheFileRulesRefuse) {
    struct Case {
        std::string text;
        std::string message;  // the reader's message, or "" where any syntax error will do
    };
    const Case cases[] = {
        {"", ""},
        {"   \n", ""},
        {"null", "invalid type: null, expected struct Data"},
        {"\"x\"", "invalid type: string \"x\", expected struct Data"},
        {"7", "invalid type: integer `7`, expected struct Data"},
        {"true", "invalid type: boolean `true`, expected struct Data"},
        {"\xEF\xBB\xBF{\"captures\":[]}", ""},
        {"{}", "missing field `captures`"},
        {"[]", "invalid length 0, expected struct Data with 3 elements"},
        {"[null]", "invalid length 1, expected struct Data with 3 elements"},
        {R"([null,[],"A",1])", "invalid length 4, expected fewer elements in array"},
        {R"({"captures":[],"captures":[]})", "duplicate field `captures`"},
        {R"({"account":null,"account":null,"captures":[]})", "duplicate field `account`"},
        {R"({"captures":[],"shortcut":"a","shortcut":"a"})", "duplicate field `shortcut`"},
        {R"({"captures":[],"shortcut":null})", "invalid type: null, expected a string"},
        {R"({"captures":{}})", "invalid type: map, expected a sequence"},
        {R"({"captures":null})", "invalid type: null, expected a sequence"},
        {R"({"captures":[]} x)", ""},
        {R"({"captures":[]}})", ""},
        {R"({"captures":[]},)", ""},
        // account
        {R"({"account":"u","captures":[]})", "invalid type: string \"u\", expected struct Account"},
        {R"({"account":1,"captures":[]})", "invalid type: integer `1`, expected struct Account"},
        {R"({"account":{"id":"u","name":"n","locale":"l"},"captures":[]})",
         "missing field `timezone`"},
        {R"({"account":{"name":"n","timezone":"t"},"captures":[]})", "missing field `id`"},
        {R"({"account":{"id":"u","id":"u","name":"n","locale":"l","timezone":"t"},"captures":[]})",
         "duplicate field `id`"},
        {R"({"account":{"id":1,"name":"n","locale":"l","timezone":"t"},"captures":[]})",
         "invalid type: integer `1`, expected a string"},
        {R"({"account":["u","n","l"],"captures":[]})",
         "invalid length 3, expected struct Account with 6 elements"},
        {R"({"account":["u","n","l","t",0,[],1],"captures":[]})",
         "invalid length 7, expected fewer elements in array"},
        {R"({"account":["u","n","l","t",0,{}],"captures":[]})",
         "invalid type: map, expected a sequence"},
        // expiresAt
        {R"({"account":["u","n","l","t",-1],"captures":[]})",
         "invalid value: integer `-1`, expected u64"},
        {R"({"account":["u","n","l","t",-0],"captures":[]})",
         "invalid type: floating point `-0.0`, expected u64"},
        {R"({"account":["u","n","l","t",1.0],"captures":[]})",
         "invalid type: floating point `1.0`, expected u64"},
        {R"({"account":["u","n","l","t",1e3],"captures":[]})",
         "invalid type: floating point `1000.0`, expected u64"},
        {R"({"account":["u","n","l","t","5"],"captures":[]})",
         "invalid type: string \"5\", expected u64"},
        {R"({"account":["u","n","l","t",null],"captures":[]})", "invalid type: null, expected u64"},
        {R"({"account":["u","n","l","t",18446744073709551616],"captures":[]})",
         "invalid type: floating point `1.8446744073709552e19`, expected u64"},
        // captures
        {R"({"captures":[{"userId":"u"}]})", "missing field `task`"},
        {R"({"captures":[{"task":null}]})", "missing field `userId`"},
        {R"({"captures":[{"userId":"u","task":1,"task":2}]})", "duplicate field `task`"},
        {R"({"captures":[["u",null,1]]})", "invalid length 3, expected fewer elements in array"},
        {R"({"captures":[["u"]]})", "invalid length 1, expected struct Capture with 2 elements"},
        {R"({"captures":[null]})", "invalid type: null, expected struct Capture"},
        {R"({"captures":[[null,null]]})", "invalid type: null, expected a string"},
    };
    // Each case must fail. Where a message is given it must match in full; an empty message only
    // requires the failure.
    for (const auto& c : cases) {
        auto d = parse_store_data(c.text);
        ASSERT_FALSE(d.ok()) << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(d.error(), c.message) << c.text;
        }
    }
}

// The first capture, given as the array ["",null], reads as an empty userId and a null task. In
// the second capture, the later "id" inside the task replaces the earlier one and the unknown
// "extra" key is dropped. The four-element account gets expiresAt 0 and empty lists. The writer
// puts account, captures and shortcut in that order, whatever the input order.
TEST(StoreRecords, AcceptsWhatOnlyCommandsWouldRefuse) {
    // Types and shapes only: an empty shortcut, the largest expiresAt, a task of any kind.
    auto d = parse_store_data(
        R"({"captures":[["",null],{"task":{"id":"y","title":"x","id":"z"},"userId":"v","extra":[1]}],)"
        R"("account":["u","n","l","t"],"shortcut":""})");
    ASSERT_TRUE(d.ok()) << d.error();
    EXPECT_EQ(d->shortcut, "");
    ASSERT_TRUE(d->account);
    EXPECT_EQ(d->account->expires_at, 0u);
    EXPECT_TRUE(d->account->lists.empty());
    ASSERT_EQ(d->captures.size(), 2u);
    EXPECT_TRUE(d->captures[0].task.is_null());
    EXPECT_EQ(written(*d),
              R"({"account":{"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":0,)"
              R"("lists":[]},"captures":[{"userId":"","task":null},)"
              R"({"userId":"v","task":{"id":"z","title":"x"}}],"shortcut":""})");

    // 18446744073709551615, the largest u64, is read and written back unchanged, while
    // 18446744073709551616 is refused above. List entries of any JSON kind are kept, but -0 in a
    // list comes back as -0.0. The unknown "other" key is dropped, and the missing shortcut is
    // filled with the default.
    auto max = parse_store_data(
        R"({"account":{"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":18446744073709551615,"lists":[1,"a",[],{"b":-0}],"other":{}},"captures":[]})");
    ASSERT_TRUE(max.ok()) << max.error();
    EXPECT_EQ(max->account->expires_at, UINT64_MAX);
    EXPECT_EQ(written(*max),
              R"({"account":{"id":"u","name":"n","locale":"l","timezone":"t",)"
              R"("expiresAt":18446744073709551615,"lists":[1,"a",[],{"b":-0.0}]},"captures":[],)"
              R"("shortcut":"Control+Shift+A"})");
}

TEST(StoreRecords, TaskNestingFitsUnderTheReaderLimit) {
    // Root, captures and the capture take three of the 127 levels.
    EXPECT_TRUE(parse_store_data(nested_task(124)).ok());
    EXPECT_FALSE(parse_store_data(nested_task(125)).ok());
}

TEST(StoreRecords, WritesEscapesExactly) {
    Data d;
    d.shortcut = "a\tb\nc\"d\\e\x1f/\x7f\xc3\xb8";
    d.captures.push_back(Capture{"u\x01", JsonValue{{"title", d.shortcut}}});
    const std::string text = written(d);
    EXPECT_EQ(
        text,
        R"({"account":null,"captures":[{"userId":"u\u0001","task":{"title":"a\tb\nc\"d\\e\u001f/)"
        "\x7f\xc3\xb8"
        R"("}}],"shortcut":"a\tb\nc\"d\\e\u001f/)"
        "\x7f\xc3\xb8\"}");
    auto back = parse_store_data(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->shortcut, d.shortcut);
    EXPECT_EQ(written(*back), text);
}

TEST(StoreRecords, WriteAccountJson) {
    std::string out;
    write_account_json(out, std::nullopt);
    EXPECT_EQ(out, "null");
    out.clear();
    // The fields come out in the order id, name, locale, timezone, expiresAt, lists. The quote in
    // the name is escaped, and 1.5 stays a floating-point number.
    write_account_json(out, Account{"i", "N\"", "de", "Europe/Berlin", 7, {JsonValue(1.5)}});
    EXPECT_EQ(out, R"({"id":"i","name":"N\"","locale":"de","timezone":"Europe/Berlin",)"
                   R"("expiresAt":7,"lists":[1.5]})");
    // This is the value a record without a shortcut receives on reading.
    EXPECT_EQ(default_capture_shortcut(), "Control+Shift+A");
}

// A syntax error gets the prefix "syntax: ", which keeps it apart from account_from_value's own
// messages. A valid account is written back so that filled-in defaults show.
std::string account_message(const char* text) {
    auto v = parse_json(text);
    if (!v) return "syntax: " + v.error();
    auto a = account_from_value(*v);
    if (!a) return a.error();
    std::string out;
    write_account_json(out, *a);
    return out;
}

// When account_from_value works on an already parsed value, a repeated "id" does not fail: the
// last one ("v") wins and unknown keys are dropped. parse_store_data refuses the same duplicate.
// Object keys inside lists come out sorted, so {"b":1,"a":2} is written as {"a":2,"b":1}.
TEST(AccountFromValue, ReadsObjectsArraysAndNull) {
    struct Case {
        const char* value;
        const char* result;  // the written account, or the reader's message
    };
    const Case cases[] = {
        {"null", "null"},
        {R"({"timezone":"t","locale":"l","name":"n","id":"u"})",
         R"({"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":0,"lists":[]})"},
        {R"({"id":"u","id":"v","name":"n","locale":"l","timezone":"t","x":1,"expiresAt":5})",
         R"({"id":"v","name":"n","locale":"l","timezone":"t","expiresAt":5,"lists":[]})"},
        {R"(["u","n","l","t"])",
         R"({"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":0,"lists":[]})"},
        {R"(["u","n","l","t",9,[{"b":1,"a":2}]])",
         R"({"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":9,"lists":[{"a":2,"b":1}]})"},
        {"{}", "missing field `id`"},
        {R"({"id":"u","name":"n","locale":"l"})", "missing field `timezone`"},
        {R"({"name":"n"})", "missing field `id`"},
        // Members are visited in ascending key order: expiresAt before id.
        {R"({"id":1,"expiresAt":-1})", "invalid value: integer `-1`, expected u64"},
        {R"({"lists":1,"id":1})", "invalid type: integer `1`, expected a string"},
        {R"({"timezone":null,"lists":{}})", "invalid type: map, expected a sequence"},
        // Wrong values are reported before absent keys.
        {R"({"timezone":5})", "invalid type: integer `5`, expected a string"},
        {R"({"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":1.5})",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"id":"u","name":"n","locale":"l","timezone":"t","expiresAt":1e3})",
         "invalid type: floating point `1000.0`, expected u64"},
        {R"(["u","n","l"])", "invalid length 3, expected struct Account with 6 elements"},
        {"[]", "invalid length 0, expected struct Account with 6 elements"},
        {R"(["u","n","l","t",0,[],7])", "invalid length 7, expected fewer elements in array"},
        {R"(["u",2,"l"])", "invalid type: integer `2`, expected a string"},
        {R"("u")", "invalid type: string \"u\", expected struct Account"},
        {"42", "invalid type: integer `42`, expected struct Account"},
        {"true", "invalid type: boolean `true`, expected struct Account"},
    };
    // Each case is checked in order and reports its input text when it fails.
    for (const auto& c : cases) EXPECT_EQ(account_message(c.value), c.result) << c.value;
}

// accounts_equal holds for two empty accounts and fails when only one is empty. Lists are compared
// as JSON values: a separately parsed {"a":1} is equal, but {"a":1.0} is not, so an integer and a
// float of the same size differ.
TEST(AccountsEqual, ComparesEveryField) {
    const Account base{"u", "n", "l", "t", 5, {*parse_json(R"({"a":1})")}};
    auto with = [&](auto change) {
        Account a = base;
        change(a);
        return std::optional<Account>(a);
    };
    EXPECT_TRUE(accounts_equal(std::nullopt, std::nullopt));
    EXPECT_FALSE(accounts_equal(base, std::nullopt));
    EXPECT_FALSE(accounts_equal(std::nullopt, base));
    EXPECT_TRUE(accounts_equal(base, base));
    EXPECT_TRUE(
        accounts_equal(base, with([](Account& a) { a.lists[0] = *parse_json(R"({"a":1})"); })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.id = "U"; })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.name = "m"; })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.locale = "x"; })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.timezone = "x"; })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.expires_at = 6; })));
    EXPECT_FALSE(accounts_equal(base, with([](Account& a) { a.lists.clear(); })));
    EXPECT_FALSE(
        accounts_equal(base, with([](Account& a) { a.lists[0] = *parse_json(R"({"a":1.0})"); })));
}

}  // namespace
}  // namespace tolvane::store
