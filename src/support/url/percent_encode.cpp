/*
 * Decides membership in each percent-encode set and applies it. The wider sets are built on
 * narrower ones by recursion: component on userinfo, userinfo on path, path on query.
 * append_encoded writes a code point as UTF-8 and escapes each byte in upper-case hex when the set
 * holds it. percent_decode reverses valid escapes byte by byte.
 */
#include "support/url/percent_encode.h"

namespace tolvane::url_detail {

bool in_encode_set(char32_t c, EncodeSet set) {
    // Every set holds the C0 controls, DEL and every code point beyond ASCII.
    if (c < 0x20 || c > 0x7e) return true;
    switch (set) {
        case EncodeSet::c0_control:
            return false;
        case EncodeSet::fragment:
            return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
        case EncodeSet::query:
            return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
        case EncodeSet::special_query:
            return in_encode_set(c, EncodeSet::query) || c == '\'';
        case EncodeSet::path:
            return in_encode_set(c, EncodeSet::query) || c == '?' || c == '^' || c == '`' ||
                   c == '{' || c == '}';
        case EncodeSet::userinfo:
            return in_encode_set(c, EncodeSet::path) || c == '/' || c == ':' || c == ';' ||
                   c == '=' || c == '@' || (c >= '[' && c <= '^') || c == '|';
        case EncodeSet::component:
            return in_encode_set(c, EncodeSet::userinfo) || (c >= '$' && c <= '&') || c == '+' ||
                   c == ',';
    }
    // Only an EncodeSet value outside the listed ones gets here, and it is treated as in the set.
    return true;
}

void append_encoded(std::string& out, char32_t c, EncodeSet set) {
    if (!in_encode_set(c, set)) {
        out += char(c);
        return;
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string bytes;
    // Example: U+00E9 becomes the bytes C3 A9, written as "%C3%A9".
    append_utf8(bytes, c);
    for (unsigned char b : bytes) {
        out += '%';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two hex digits must follow '%', so "%4" and "%zz" are copied as they are. The result is
        // raw bytes and is not checked as UTF-8.
        if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) &&
            is_ascii_hex(text[i + 2])) {
            out += char(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tolvane::url_detail
