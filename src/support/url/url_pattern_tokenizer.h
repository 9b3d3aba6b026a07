// The URL Pattern standard's tokenizer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/result.h"

namespace tolvane::url_pattern_detail {

enum class TokenType : uint8_t {
    open,            // {
    close,           // }
    regexp,          // (...)
    name,            // :name
    character,       // a plain code point
    escaped_char,    // \x
    other_modifier,  // ? or +
    asterisk,        // *
    end,
    invalid_char,  // only in lenient mode
};

struct Token {
    TokenType type;
    size_t index;  // position of the token in the input, in code points
    std::u32string value;
};

// Lenient mode turns tokenizing errors into invalid_char tokens (constructor strings);
// strict mode fails on them (component patterns).
Result<std::vector<Token>> tokenize(const std::u32string& input, bool lenient);

}  // namespace tolvane::url_pattern_detail
