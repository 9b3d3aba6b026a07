// UTF-8 decoding and encoding, by the Encoding Standard's decoder: an ill-formed sequence
// (overlong forms, surrogates, values past U+10FFFF, stray or missing continuation bytes)
// reads as one U+FFFD for its maximal subpart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at `i`, or U+FFFD for an ill-formed sequence (then `*ill_formed` is set
// when given); `i` moves past what was read.
char32_t next_code_point(std::string_view text, size_t& i, bool* ill_formed = nullptr);

bool is_valid_utf8(std::string_view text);
size_t code_point_count(std::string_view text);
void append_utf8(std::string& out, char32_t c);
std::u32string decode_utf8(std::string_view text);
// Decoded and encoded again: every ill-formed sequence becomes U+FFFD.
std::string utf8_replace_invalid(std::string_view bytes);

}  // namespace tolvane
