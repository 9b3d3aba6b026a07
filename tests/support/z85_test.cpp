/*
 * Checks the Z85 encoder and decoder against a fixed vector, edge words and malformed input, then
 * checks that invoke keys are 20 Z85 characters that decode to 16 bytes. Encoding takes whole
 * four-byte words and decoding takes whole five-character groups, so every round trip here uses
 * lengths that are multiples of those.
 */
#include "support/z85.h"

#include <gtest/gtest.h>

#include <set>

namespace tolvane {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
    const uint8_t hello[] = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    EXPECT_EQ(z85_encode(hello, sizeof hello), "HelloWorld");
    EXPECT_EQ(z85_decode("HelloWorld"), std::vector<uint8_t>(hello, hello + sizeof hello));
}

// Three words, all zeros, all ones and 0x80000001, give 12 bytes and so 15 characters.
TEST(Z85, RoundTripsEdgeWords) {
    const std::vector<uint8_t> bytes = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x80, 0, 0, 1};
    auto text = z85_encode(bytes.data(), bytes.size());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "00000%nSc0Fb/MI");
    EXPECT_EQ(z85_decode(*text), bytes);
    // An empty input is a valid multiple of four and encodes to an empty string, even with a null
    // pointer.
    EXPECT_EQ(z85_encode(nullptr, 0), "");
}

TEST(Z85, RefusesBadInput) {
    const uint8_t three[] = {1, 2, 3};
    // Three bytes are not a whole word, so encoding is refused.
    EXPECT_FALSE(z85_encode(three, 3));
    // Rejected here are lengths that are not a multiple of five, quote, backslash and tilde, and
    // "%nSc1", one past the group that encodes 0xFFFFFFFF above.
    for (const char* bad : {"Hell", "Hello World", "Hell\"", "Hell\\", "%nSc1", "#####", "Hell~"})
        EXPECT_FALSE(z85_decode(bad)) << bad;
}

TEST(InvokeKey, IsTwentyZ85CharactersAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        auto key = make_invoke_key();
        ASSERT_TRUE(key) << key.error();
        ASSERT_EQ(key->size(), 20u);
        auto bytes = z85_decode(*key);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), 16u);
        // The key holds neither a double quote nor a backslash, so it can sit inside a quoted
        // string unescaped.
        EXPECT_EQ(key->find_first_of("\"\\"), std::string::npos);
        seen.insert(*key);
    }
    // Eight keys must all differ.
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
}  // namespace tolvane
