/*
 * Tests the reminders file format: parse_reminders_data turns text into Data, and
 * write_reminders_data writes it back. Reading accepts either an object with named keys or a
 * six-element array in the order userId, enabled, expiresAt, locale, jobs, fired. Refusals carry
 * the exact messages listed. Writing always gives the object form with keys in that fixed order,
 * so a file read and written again matches byte for byte. job_key and jobs_from_value are checked
 * on their own at the end.
 */
#include "reminders/records.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::reminders {
namespace {

// Jobs are written as objects and fired entries as [key, time] pairs; this text is already in the
// written form.
constexpr const char* kWorkedExample =
    R"({"userId":"u8841","enabled":true,"expiresAt":1767830400000,"locale":"de",)"
    R"("jobs":[{"id":"t-204","at":1767258000000,"fingerprint":"rev-b"}],)"
    R"("fired":[["t-203|rev-a",1767254400512]]})";
// The default Data written out: a null user, switched off, zero expiry, empty locale and empty
// lists.
constexpr const char* kDefaultFile =
    R"({"userId":null,"enabled":false,"expiresAt":0,"locale":"","jobs":[],"fired":[]})";

std::string written(const Data& d) {
    std::string out;
    write_reminders_data(out, d);
    return out;
}

std::string read_and_write(std::string_view text) {
    auto d = parse_reminders_data(text);
    // On failure, the result carries the parse message after "error: ", so a mismatch in a test
    // shows why.
    return d.ok() ? written(*d) : "error: " + d.error();
}

TEST(RemindersRecords, WorkedExampleReadsAndWritesBackByteForByte) {
    auto d = parse_reminders_data(kWorkedExample);
    ASSERT_TRUE(d.ok()) << d.error();
    EXPECT_EQ(d->user_id, "u8841");
    EXPECT_TRUE(d->enabled);
    EXPECT_EQ(d->expires_at, 1767830400000u);
    EXPECT_EQ(d->locale, "de");
    EXPECT_EQ(d->jobs, (std::vector<Job>{{"t-204", 1767258000000, "rev-b"}}));
    EXPECT_EQ(d->fired, (std::vector<FiredEntry>{{"t-203|rev-a", 1767254400512}}));
    EXPECT_EQ(written(*d), kWorkedExample);
    EXPECT_EQ(written(Data{}), kDefaultFile);
}

TEST(RemindersRecords, FormsThatReadAsTheDefaultRecord) {
    // A missing userId reads as null, the array form may have whitespace around it, and keys may
    // come in any order. Unknown keys are skipped even when repeated or holding nested values.
    const char* texts[] = {
        kDefaultFile,
        R"({"enabled":false,"expiresAt":0,"locale":"","jobs":[],"fired":[]})",
        R"(  [null,false,0,"",[],[]]  )",
        R"({"fired":[],"jobs":[],"locale":"","expiresAt":0,"enabled":false,"x":1,"x":[{}]})",
    };
    for (const char* text : texts) EXPECT_EQ(read_and_write(text), kDefaultFile) << text;
}

TEST(RemindersRecords, JobFormsReadAlike) {
    // A job given as a three-element array [id, at, fingerprint] reads the same as the object form
    // with an extra key.
    auto a = parse_reminders_data(R"([null,true,5,"en",[["a",7,"f"]],[]])");
    auto b = parse_reminders_data(
        R"([null,true,5,"en",[{"fingerprint":"f","extra":[1],"at":7,"id":"a"}],[]])");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->jobs, (std::vector<Job>{{"a", 7, "f"}}));
    auto max = parse_reminders_data(
        R"({"enabled":true,"expiresAt":18446744073709551615,"locale":"x","jobs":[],"fired":[]})");
    ASSERT_TRUE(max.ok());
    EXPECT_EQ(max->expires_at, UINT64_MAX);
}

TEST(RemindersRecords, RefusesWhatTheFileRulesRefuse) {
    struct Case {
        std::string text;
        std::string message;  // "" where any syntax error will do
    };
    const std::string tail = R"("locale":"","jobs":[],"fired":[])";
    // Every known field is required except userId; a repeated known field is refused. Numbers must
    // be plain non-negative integers that fit in u64, so -0 and 1e3 are refused as floating point.
    // A leading byte-order mark and any text after the value are refused, and arrays must have
    // exactly the expected length.
    const Case cases[] = {
        {"", ""},
        {"null", "invalid type: null, expected struct Data"},
        {"\xEF\xBB\xBF[null,false,0,\"\",[],[]]", ""},
        {R"({"expiresAt":0,)" + tail + "}", "missing field `enabled`"},
        {R"({"enabled":false,)" + tail + "}", "missing field `expiresAt`"},
        {R"({"enabled":false,"expiresAt":0,"jobs":[],"fired":[]})", "missing field `locale`"},
        {R"({"enabled":false,"expiresAt":0,"locale":"","fired":[]})", "missing field `jobs`"},
        {R"({"enabled":false,"expiresAt":0,"locale":"","jobs":[]})", "missing field `fired`"},
        {"{}", "missing field `enabled`"},
        {R"({"enabled":true,"enabled":true,"expiresAt":0,)" + tail + "}",
         "duplicate field `enabled`"},
        {R"({"userId":null,"userId":null,"enabled":true,"expiresAt":0,)" + tail + "}",
         "duplicate field `userId`"},
        {R"({"userId":5,"enabled":true,"expiresAt":0,)" + tail + "}",
         "invalid type: integer `5`, expected a string"},
        {R"({"enabled":1,"expiresAt":0,)" + tail + "}",
         "invalid type: integer `1`, expected a boolean"},
        {R"({"enabled":true,"expiresAt":1.5,)" + tail + "}",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"enabled":true,"expiresAt":-1,)" + tail + "}",
         "invalid value: integer `-1`, expected u64"},
        {R"({"enabled":true,"expiresAt":-0,)" + tail + "}",
         "invalid type: floating point `-0.0`, expected u64"},
        {R"({"enabled":true,"expiresAt":1e3,)" + tail + "}",
         "invalid type: floating point `1000.0`, expected u64"},
        {R"({"enabled":true,"expiresAt":"0",)" + tail + "}",
         "invalid type: string \"0\", expected u64"},
        {R"({"enabled":true,"expiresAt":18446744073709551616,)" + tail + "}", ""},
        {R"([null,false,0,"",[]])", "invalid length 5, expected struct Data with 6 elements"},
        {R"([null,false,0,"",[],[],1])", "invalid length 7, expected fewer elements in array"},
        {R"([null,false,0,"",{},[]])", "invalid type: map, expected a sequence"},
        {R"([null,false,0,null,[],[]])", "invalid type: null, expected a string"},
        // jobs
        {R"([null,false,0,"",[{"id":"a","at":1}],[]])", "missing field `fingerprint`"},
        {R"([null,false,0,"",[{"id":"a","at":1,"fingerprint":"f","at":2}],[]])",
         "duplicate field `at`"},
        {R"([null,false,0,"",[["a",1]],[]])",
         "invalid length 2, expected struct Job with 3 elements"},
        {R"([null,false,0,"",[["a",1,"f",2]],[]])",
         "invalid length 4, expected fewer elements in array"},
        {R"([null,false,0,"",["a"],[]])", "invalid type: string \"a\", expected struct Job"},
        {R"([null,false,0,"",[["a",-5,"f"]],[]])", "invalid value: integer `-5`, expected u64"},
        // fired
        {R"([null,false,0,"",[],[["k",1,2]]])",
         "invalid length 3, expected fewer elements in array"},
        {R"([null,false,0,"",[],[["k"]]])", "invalid length 1, expected a tuple of size 2"},
        {R"([null,false,0,"",[],[{"k":1}]])", "invalid type: map, expected a tuple of size 2"},
        {R"([null,false,0,"",[],[[1,"k"]]])", "invalid type: integer `1`, expected a string"},
        {R"([null,false,0,"",[],[["k",1.0]]])", "invalid type: floating point `1.0`, expected u64"},
        // after the value
        {std::string(kDefaultFile) + " x", ""},
        {std::string(kDefaultFile) + "}", ""},
    };
    for (const auto& c : cases) {
        auto d = parse_reminders_data(c.text);
        ASSERT_FALSE(d.ok()) << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(d.error(), c.message) << c.text;
        }
    }
    // Trailing whitespace, including \r\n\t, is allowed after the value.
    EXPECT_TRUE(parse_reminders_data(std::string(kDefaultFile) + " \r\n\t").ok());
}

TEST(RemindersRecords, WritesEscapesAndRoundTrips) {
    Data d;
    // The quote and backslash are escaped and the slash is written as is.
    d.user_id = "u\"\\/";
    d.enabled = true;
    d.expires_at = UINT64_MAX;
    d.locale = "\t\x01\x7f\xc3\xa9";
    d.jobs = {{"a\nb", 0, ""}, {"", 3, "f|g"}};
    d.fired = {{"a\nb|", 9}};
    const std::string text = written(d);
    EXPECT_EQ(text,
              "{\"userId\":\"u\\\"\\\\/\",\"enabled\":true,\"expiresAt\":18446744073709551615,"
              "\"locale\":\"\\t\\u0001\x7f\xc3\xa9\",\"jobs\":[{\"id\":\"a\\nb\",\"at\":0,"
              "\"fingerprint\":\"\"},{\"id\":\"\",\"at\":3,\"fingerprint\":\"f|g\"}],"
              "\"fired\":[[\"a\\nb|\",9]]}");
    auto back = parse_reminders_data(text);
    ASSERT_TRUE(back.ok()) << back.error();
    // Reading the written text gives back equal Data, and writing that again gives the same bytes.
    EXPECT_EQ(*back, d);
    EXPECT_EQ(written(*back), text);
}

TEST(JobKey, JoinsIdAndFingerprintWithoutEscaping) {
    // The parts are joined with a single "|" and nothing is escaped, so "a|b" with "c" and "a"
    // with "b|c" give the same key.
    EXPECT_EQ(job_key({"a|b", 0, "c"}), "a|b|c");
    EXPECT_EQ(job_key({"a", 0, "b|c"}), "a|b|c");
    EXPECT_EQ(job_key({"", 0, ""}), "|");
}

// Flattens each job to "id,at,fingerprint;" or returns the error. Only JSON syntax errors get the
// "syntax: " prefix.
std::string jobs_result(const char* text) {
    auto v = parse_json(text);
    if (!v) return "syntax: " + v.error();
    auto jobs = jobs_from_value(*v);
    if (!jobs) return jobs.error();
    std::string out;
    for (const auto& j : *jobs)
        out += j.id + "," + std::to_string(j.at) + "," + j.fingerprint + ";";
    return out;
}

TEST(JobsFromValue, ReadsObjectsAndThreeElementArrays) {
    struct Case {
        const char* value;
        const char* result;
    };
    const Case cases[] = {
        {"[]", ""},
        {R"([{"id":"a","at":1,"fingerprint":"f","extra":null},["b",2,""]])", "a,1,f;b,2,;"},
        {R"([{"id":"a","id":"b","at":1,"fingerprint":"f"}])", "b,1,f;"},  // last value wins
        {R"({"id":"a"})", "invalid type: map, expected a sequence"},
        {"null", "invalid type: null, expected a sequence"},
        {R"([{"id":"a","fingerprint":"f"}])", "missing field `at`"},
        {R"([{"at":1,"fingerprint":"f"}])", "missing field `id`"},
        {R"([{}])", "missing field `id`"},
        {R"([{"id":"a","at":1}])", "missing field `fingerprint`"},
        // ascending key order: at, fingerprint, id
        {R"([{"id":3,"at":-1,"fingerprint":"f"}])", "invalid value: integer `-1`, expected u64"},
        {R"([{"id":3,"at":1.5,"fingerprint":"f"}])",
         "invalid type: floating point `1.5`, expected u64"},
        {R"([{"id":3,"fingerprint":null}])", "invalid type: null, expected a string"},
        {R"([["a",1]])", "invalid length 2, expected struct Job with 3 elements"},
        {R"([["a",1,"f",4]])", "invalid length 4, expected fewer elements in array"},
        {R"([["a","1","f"]])", "invalid type: string \"1\", expected u64"},
        {R"(["a"])", "invalid type: string \"a\", expected struct Job"},
        {R"([null])", "invalid type: null, expected struct Job"},
        {R"([["a",1,"f"],7])", "invalid type: integer `7`, expected struct Job"},
    };
    for (const auto& c : cases) EXPECT_EQ(jobs_result(c.value), c.result) << c.value;
}

}  // namespace
}  // namespace tolvane::reminders
