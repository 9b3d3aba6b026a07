/*
 * Checks the UTF-8 helpers behind task text rules: code_point_count counts code points rather than
 * bytes, and is_blank_after_trim treats text as blank only when trimming Unicode white space
 * leaves nothing.
 */
#include "capture/task_rules.h"

#include <gtest/gtest.h>

#include "support/utf8.h"

namespace tolvane::capture {
namespace {

TEST(TaskRules, CountsCodePointsAndTrimsUnicodeWhiteSpace) {
    EXPECT_EQ(code_point_count(""), 0u);
    // The string is longer than four bytes, so a byte count would fail this.
    EXPECT_EQ(code_point_count("a\xC3\xA9\xE3\x80\x80\xF0\x9F\x98\x80"), 4u);
    struct Case {
        const char* text;
        bool blank;
    };
    const Case cases[] = {
        {"", true},
        {" \t\n\v\f\r", true},
        {"\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9", true},
        {"\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80", true},
        {"\xE2\x80\x8B", false},  // zero-width space: not White_Space
        {"\xEF\xBB\xBF", false},  // byte-order mark
        {" x ", false},
        {"\xC2", false},  // a malformed byte is not white space
    };
    for (const auto& c : cases) EXPECT_EQ(is_blank_after_trim(c.text), c.blank) << c.text;
}

}  // namespace
}  // namespace tolvane::capture
