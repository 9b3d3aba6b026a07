// Percent-encode sets and the character helpers shared by the URL parser, the host parser, the
// form decoder and the URL pattern canonicalisers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/utf8.h"

namespace tolvane::url_detail {

enum class EncodeSet : uint8_t {
    c0_control,
    fragment,
    query,
    special_query,
    path,
    userinfo,
    component,
};

bool in_encode_set(char32_t c, EncodeSet set);

// Appends c as UTF-8, percent-encoding its bytes when c is in the set.
void append_encoded(std::string& out, char32_t c, EncodeSet set);

// Percent-decodes bytes ("%41" -> "A"); invalid escapes stay as they are.
std::string percent_decode(std::string_view text);

inline bool is_ascii_alpha(char32_t c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
inline bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
inline bool is_ascii_hex(char32_t c) {
    return is_ascii_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
inline int hex_value(char32_t c) {
    return is_ascii_digit(c) ? int(c - '0') : int((c | 0x20) - 'a' + 10);
}
inline char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

}  // namespace tolvane::url_detail
