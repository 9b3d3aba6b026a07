// The strict reader of the store files: the text is first recorded as a token tape (in
// text order, repeated keys kept), then walked by the record readers, which refuse
// duplicate fields, skip unknown members, test exact JSON kinds and turn subtrees into
// generic values. The tape enforces the JSON grammar, the 127 open containers and
// nothing but white space after the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/value.h"
#include "support/result.h"

namespace tolvane::json {

enum class TokenType : uint8_t {
    null_value,
    boolean,
    number_unsigned,  // an integer without fraction or exponent that fits 64 bits
    number_integer,   // a negative integer that fits 64 bits
    number_float,     // everything else, "-0" included
    string,
    key,
    begin_object,
    end_object,
    begin_array,
    end_array,
};

struct Token {
    TokenType type = TokenType::null_value;
    union {  // by type; parse_json holds a whole tape at once, so a token stays small
        uint64_t unsigned_number = 0;
        int64_t integer_number;
        double float_number;
        bool boolean;
    };
    std::string text;  // string and key
    size_t size = 0;   // begin_object: members; begin_array: elements
    size_t end = 0;    // begin_*: index of the matching end token
};

struct Tape {
    std::vector<Token> tokens;
};

Result<Tape> read_tape(std::string_view text);
// The tape of an already parsed value, objects in ascending key order; a non-negative
// integer is an unsigned token, as the text reader types it.
Tape tape_of(const JsonValue& value);

// A position on a tape. Taking a value moves its strings out of the tape.
struct TapeCursor {
    Tape* tape = nullptr;
    size_t pos = 0;
};

const Token& peek(const TapeCursor& c);
// The found part of a message for the value at the cursor ("integer `42`", "map").
std::string describe_token(const Token& t);

void skip_value(TapeCursor& c);
// Any value; in objects a repeated key keeps its last value.
JsonValue take_value(TapeCursor& c);
Result<std::string> take_string(TapeCursor& c);
Result<bool> take_bool(TapeCursor& c);
Result<uint64_t> take_u64(TapeCursor& c);
// An array of any values ("expected a sequence" otherwise).
Result<std::vector<JsonValue>> take_value_list(TapeCursor& c);

// Walks the object at the cursor: on_member(key, cursor) for each member in text order,
// which must consume the member's value. The first failure ends the walk.
template <class OnMember>
Status read_members(TapeCursor& c, OnMember&& on_member) {
    ++c.pos;  // begin_object
    while (peek(c).type == TokenType::key) {
        const std::string_view key = peek(c).text;
        ++c.pos;
        if (Status s = on_member(key, c); !s) return s;
    }
    ++c.pos;  // end_object
    return ok_status();
}

// Walks the array at the cursor: on_element(index, cursor) for each element, which must
// consume it. The first failure ends the walk.
template <class OnElement>
Status read_elements(TapeCursor& c, OnElement&& on_element) {
    const size_t n = peek(c).size;
    ++c.pos;  // begin_array
    for (size_t i = 0; i < n; ++i) {
        if (Status s = on_element(i, c); !s) return s;
    }
    ++c.pos;  // end_array
    return ok_status();
}

}  // namespace tolvane::json
