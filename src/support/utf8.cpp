/*
 * Reads and writes UTF-8 around one decoder, next_code_point, which the validator, the counter and
 * both converters drive by advancing a byte index. Ill-formed input turns into U+FFFD, one for
 * each maximal subpart.
 */
#include "support/utf8.h"

namespace tolvane {

char32_t next_code_point(std::string_view s, size_t& i, bool* ill_formed) {
    auto refuse = [ill_formed] {
        if (ill_formed) *ill_formed = true;
        return kReplacementCharacter;
    };
    // The caller must have i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int need = 0;
    char32_t cp = 0;
    // These bounds give the allowed range of the next continuation byte, and only the first one is
    // narrowed. E0 needs A0..BF (no overlongs), ED needs 80..9F (no surrogates), F0 needs 90..BF,
    // and F4 needs 80..8F (nothing past U+10FFFF). C0, C1, F5..FF and stray continuation bytes are
    // refused. For example, E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    unsigned char lower = 0x80, upper = 0xbf;
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        need = 1;
        cp = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        if (b0 == 0xe0) lower = 0xa0;
        if (b0 == 0xed) upper = 0x9f;
        need = 2;
        cp = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        if (b0 == 0xf0) lower = 0x90;
        if (b0 == 0xf4) upper = 0x8f;
        need = 3;
        cp = b0 & 0x07;
    } else {
        return refuse();
    }
    for (int k = 0; k < need; ++k) {
        if (i >= s.size()) return refuse();
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < lower || b > upper) return refuse();  // the byte is not consumed
        lower = 0x80;
        upper = 0xbf;
        cp = (cp << 6) | (b & 0x3f);
        ++i;
    }
    return cp;
}

bool is_valid_utf8(std::string_view text) {
    bool ill_formed = false;
    // Stops at the first ill-formed sequence.
    for (size_t i = 0; i < text.size() && !ill_formed;) next_code_point(text, i, &ill_formed);
    return !ill_formed;
}

size_t code_point_count(std::string_view text) {
    size_t n = 0;
    // Each call reads one code point or one U+FFFD, so ill-formed runs count once per maximal
    // subpart.
    for (size_t i = 0; i < text.size(); ++n) next_code_point(text, i);
    return n;
}

// For example, U+00E9 encodes as C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += next_code_point(text, i);
    return out;
}

std::string utf8_replace_invalid(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) append_utf8(out, next_code_point(bytes, i));
    return out;
}

}  // namespace tolvane
