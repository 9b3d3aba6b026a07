#include "support/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

// Each ill-formed sequence reads as one U+FFFD for its maximal subpart, so the count says
// how the decoder split the bytes.
TEST(Utf8, ValidatesAndSplitsIllFormedSequencesByTheirMaximalSubpart) {
    struct Case {
        std::string text;
        bool valid;
        size_t code_points;
    };
    const Case cases[] = {
        {"", true, 0},
        {"a\xC3\xA9\xE3\x80\x80\xF0\x9F\x98\x80", true, 4},
        {"\xEF\xBF\xBD", true, 1},       // U+FFFD itself
        {"\xF4\x8F\xBF\xBF", true, 1},   // U+10FFFF
        {"\xC0\xAF", false, 2},          // overlong
        {"\xE0\x80\xAF", false, 3},      // overlong
        {"\xED\xA0\x80", false, 3},      // surrogate
        {"\xF4\x90\x80\x80", false, 4},  // past U+10FFFF
        {"\xE2\x82", false, 1},          // cut short
        {"\xE2\x82x", false, 2},         // continuation missing
        {"\x80", false, 1},              // stray continuation
        {"\xFF", false, 1},
        {std::string("a\0b", 3), true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
        EXPECT_EQ(code_point_count(c.text), c.code_points) << c.text;
        EXPECT_EQ(is_valid_utf8(utf8_replace_invalid(c.text)), true) << c.text;
    }
}

TEST(Utf8, EncodesEveryLengthAndReadsItBack) {
    for (char32_t c :
         {U'\0', U'A', U'\u00E9', U'\u3000', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
        std::string bytes;
        append_utf8(bytes, c);
        size_t i = 0;
        bool ill_formed = false;
        EXPECT_EQ(next_code_point(bytes, i, &ill_formed), c);
        EXPECT_FALSE(ill_formed);
        EXPECT_EQ(i, bytes.size());
    }
    EXPECT_EQ(decode_utf8("a\xC3"), (std::u32string{U'a', kReplacementCharacter}));
}

}  // namespace
}  // namespace tolvane
