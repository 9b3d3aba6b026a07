/*
 * Splits a decoded pattern into tokens that record their type, their starting position in code
 * points and their value. The value is the name without ':', the group body without parentheses,
 * or the escaped code point without '\'. Malformed input either fails or becomes an invalid_char
 * token, depending on lenient. Every successful result ends with one end token positioned at the
 * input length.
 */
#include "support/url/url_pattern_tokenizer.h"

#include <unicode/uchar.h>

namespace tolvane::url_pattern_detail {
namespace {

// '$' and '_' are allowed anywhere. Otherwise the first code point needs ID_Start, and later ones
// need ID_Continue or U+200C or U+200D.
bool is_name_code_point(char32_t c, bool first) {
    if (c == '$' || c == '_') return true;
    if (first) return u_hasBinaryProperty(UChar32(c), UCHAR_ID_START);
    return c == 0x200c || c == 0x200d || u_hasBinaryProperty(UChar32(c), UCHAR_ID_CONTINUE);
}

}  // namespace

Result<std::vector<Token>> tokenize(const std::u32string& in, bool lenient) {
    std::vector<Token> tokens;
    const Error fail = error("invalid pattern syntax");
    size_t i = 0;
    // The token's position is taken from i before i advances, so it is the token's start even when
    // the value starts later.
    auto add = [&](TokenType type, size_t next, size_t value_start, size_t value_len) {
        tokens.push_back({type, i, in.substr(value_start, value_len)});
        i = next;
    };
    // A tokenizing error: an invalid_char token in lenient mode, failure otherwise.
    auto tokenizing_error = [&](size_t next, size_t value_pos) {
        if (!lenient) return false;
        add(TokenType::invalid_char, next, value_pos, next - value_pos);
        return true;
    };
    while (i < in.size()) {
        const char32_t c = in[i];
        if (c == '*') {
            add(TokenType::asterisk, i + 1, i, 1);
        } else if (c == '+' || c == '?') {
            add(TokenType::other_modifier, i + 1, i, 1);
        } else if (c == '\\') {
            // A '\' at the very end has nothing to escape.
            if (i + 1 == in.size()) {
                if (!tokenizing_error(i + 1, i)) return fail;
                continue;
            }
            add(TokenType::escaped_char, i + 2, i + 1, 1);
        } else if (c == '{') {
            add(TokenType::open, i + 1, i, 1);
        } else if (c == '}') {
            add(TokenType::close, i + 1, i, 1);
        } else if (c == ':') {
            size_t p = i + 1;
            while (p < in.size() && is_name_code_point(in[p], p == i + 1)) ++p;
            // A ':' not followed by a name code point is a tokenizing error.
            if (p == i + 1) {
                if (!tokenizing_error(i + 1, i)) return fail;
                continue;
            }
            add(TokenType::name, p, i + 1, p - i - 1);
        } else if (c == '(') {
            // Regular expression groups are never supported; the token spans to the
            // matching ")" so that the constructor string still splits where it should.
            size_t p = i + 1;
            int depth = 1;
            // The group body must be non-empty, must not start with '?', and must be ASCII. A '\'
            // consumes the code point after it, and a nested '(' must be followed by '?'. So
            // "(a(b))" fails but "(a(?:b))" passes. "()" ends with p == i + 1 and fails below.
            bool ok = p < in.size() && in[p] != '?';
            while (ok && p < in.size() && depth > 0) {
                if (in[p] > 0x7f) {
                    ok = false;
                    break;
                }
                if (in[p] == '\\') {
                    if (p + 1 == in.size() || in[p + 1] > 0x7f) {
                        ok = false;
                        break;
                    }
                    p += 2;
                    continue;
                }
                if (in[p] == ')') {
                    if (--depth == 0) break;
                } else if (in[p] == '(') {
                    ++depth;
                    if (p + 1 < in.size() && in[p + 1] != '?') {
                        ok = false;
                        break;
                    }
                }
                ++p;
            }
            if (!ok || depth != 0 || p == i + 1) {
                if (!tokenizing_error(i + 1, i)) return fail;
                continue;
            }
            // The value leaves out both parentheses, and the next position p + 1 moves past the
            // closing ')'.
            add(TokenType::regexp, p + 1, i + 1, p - i - 1);
        } else {
            add(TokenType::character, i + 1, i, 1);
        }
    }
    tokens.push_back({TokenType::end, in.size(), {}});
    return tokens;
}

}  // namespace tolvane::url_pattern_detail
