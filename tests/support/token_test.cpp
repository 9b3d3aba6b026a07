/*
 * Checks is_valid_token against inclusive minimum and maximum lengths. With 43..43, only a 43-byte
 * text made of ASCII letters, digits, "-" and "_" passes. Being one byte short or long fails, as
 * does ending in "+", "/", "=", a space, NUL or a non-ASCII byte.
 */
#include "support/token.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(Token, AcceptsOnlyUrlSafeBase64InTheRange) {
    const std::string t43 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_9";
    ASSERT_EQ(t43.size(), 43u);
    struct Case {
        std::string text;
        bool want;
    };
    const Case cases[] = {
        {t43, true},
        {t43.substr(0, 42), false},
        {t43 + "a", false},
        {t43.substr(0, 42) + "+", false},
        {t43.substr(0, 42) + "/", false},
        {t43.substr(0, 42) + "=", false},
        {t43.substr(0, 42) + " ", false},
        {t43.substr(0, 41) + "\xc3\xa9", false},  // é: 43 bytes, not ASCII
        {t43.substr(0, 42) + std::string(1, '\0'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_token(c.text, 43, 43), c.want) << c.text;
    // A minimum of zero accepts the empty text; a minimum of one refuses it.
    EXPECT_TRUE(is_valid_token("", 0, 5));
    EXPECT_TRUE(is_valid_token("ab", 1, 5));
    EXPECT_FALSE(is_valid_token("", 1, 5));
}

}  // namespace
}  // namespace tolvane
