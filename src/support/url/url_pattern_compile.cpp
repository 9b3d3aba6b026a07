// Compiling one component of the supported pattern subset into a glob, and matching.
#include "support/url/url_pattern_compile.h"

#include "support/url/percent_encode.h"
#include "support/url/url_pattern_tokenizer.h"

namespace tolvane::url_pattern_detail {
namespace {

// A backslash is put before '*' and '\' so that glob_match reads them as literal characters, not
// as wildcards.
void append_escaped(std::string& glob, std::string_view literal) {
    for (char c : literal) {
        if (c == '*' || c == '\\') glob += '\\';
        glob += c;
    }
}

std::string unsupported(const Token& t) {
    switch (t.type) {
        case TokenType::name:
            return "unsupported pattern syntax: named group \":" + [&] {
                std::string s;
                for (char32_t c : t.value) append_utf8(s, c);
                return s;
            }() + "\"";
        case TokenType::regexp:
            return "unsupported pattern syntax: regular expression group";
        case TokenType::open:
        case TokenType::close:
            return "unsupported pattern syntax: \"{...}\" group";
        case TokenType::other_modifier:
            return "unsupported pattern syntax: modifier \"?\" or \"+\"";
        default:
            return "invalid pattern syntax";
    }
}

}  // namespace

Result<std::string> compile_component(std::string_view pattern, Canonicalizer canonicalize,
                                      char32_t prefix) {
    auto tokens = tokenize(decode_utf8(pattern), false);
    if (!tokens)
        return error(
            "invalid pattern syntax: a \"\\\" ends the pattern, or a \":\" "
            "or \"(\" does not begin a group");
    std::string glob, pending;
    auto flush = [&]() -> Status {
        if (pending.empty()) return ok_status();
        auto encoded = canonicalize(pending);
        if (!encoded) return std::move(encoded).take_error();
        append_escaped(glob, *encoded);
        pending.clear();
        return ok_status();
    };
    const auto& list = *tokens;
    for (size_t i = 0; i < list.size(); ++i) {
        const Token& t = list[i];
        if (t.type == TokenType::end) break;
        const bool next_is_wildcard =
            i + 1 < list.size() && list[i + 1].type == TokenType::asterisk;
        // A character token counts here only when an asterisk follows it; it is handled together
        // with that asterisk.
        if (t.type == TokenType::asterisk || (t.type == TokenType::character && next_is_wildcard)) {
            std::string prefix_text;
            if (t.type == TokenType::character) {
                // A plain character just before "*" is the wildcard's prefix when it is the
                // component's prefix code point; otherwise it is literal text.
                if (prefix != 0 && t.value[0] == prefix) {
                    append_utf8(prefix_text, prefix);
                } else {
                    append_utf8(pending, t.value[0]);
                }
                // Moves to the asterisk token, so the following check looks past it.
                ++i;
            }
            // "*?", "*+" and "**" are a wildcard with a modifier.
            if (i + 1 < list.size() && (list[i + 1].type == TokenType::other_modifier ||
                                        list[i + 1].type == TokenType::asterisk))
                return error("unsupported pattern syntax: modifier after \"*\"");
            if (auto s = flush(); !s) return std::move(s).take_error();
            if (!prefix_text.empty()) {
                auto encoded = canonicalize(prefix_text);
                if (!encoded) return std::move(encoded).take_error();
                append_escaped(glob, *encoded);
            }
            glob += '*';
            continue;
        }
        if (t.type == TokenType::character || t.type == TokenType::escaped_char) {
            for (char32_t c : t.value) append_utf8(pending, c);
            continue;
        }
        // Any other token, such as a named group, regexp, brace group or modifier, is refused with
        // a message naming its kind.
        return error(unsupported(t));
    }
    if (auto s = flush(); !s) return std::move(s).take_error();
    return glob;
}

// A '*' records where to resume. On a mismatch the last star absorbs one more text character and
// matching retries from just after it. For example "a*c" against "abbc" retries until the star
// covers "bb".
bool glob_match(std::string_view glob, std::string_view text) {
    // Iterative wildcard matching with backtracking to the last "*".
    size_t g = 0, t = 0;
    size_t star_g = std::string_view::npos, star_t = 0;
    while (t < text.size()) {
        if (g < glob.size() && glob[g] == '*') {
            star_g = g++;
            star_t = t;
            continue;
        }
        if (g < glob.size()) {
            // A backslash followed by a character compares that character literally; a lone
            // trailing backslash is compared as itself.
            const size_t lit = glob[g] == '\\' && g + 1 < glob.size() ? g + 1 : g;
            if (glob[lit] == text[t]) {
                g = lit + 1;
                ++t;
                continue;
            }
        }
        if (star_g == std::string_view::npos) return false;
        g = star_g + 1;
        t = ++star_t;
    }
    while (g < glob.size() && glob[g] == '*') ++g;
    return g == glob.size();
}

// True when the protocol pattern matches at least one of the six special schemes. "http*" does;
// "foo" and the empty pattern do not.
Result<bool> protocol_matches_special_scheme(std::string_view protocol_pattern) {
    auto glob = compile_component(protocol_pattern, canonicalize_protocol, 0);
    if (!glob) return std::move(glob).take_error();
    for (const char* scheme : {"ftp", "file", "http", "https", "ws", "wss"})
        if (glob_match(*glob, scheme)) return true;
    return false;
}

}  // namespace tolvane::url_pattern_detail
