/*
 * Turns JSON text into a flat token tape and walks that tape. read_tape feeds the nlohmann SAX
 * parser into TapeRecorder, which appends one token per event, counts each container's members or
 * elements and records where each container ends. tape_of builds the same kind of tape from a
 * value that is already parsed. The take_* functions move a cursor along the tape, check the exact
 * token kind and move strings out, while skip_value jumps past a whole subtree by using the
 * recorded end index.
 */
#include "support/json/reader.h"

#include <exception>
#include <utility>

#include "support/json/messages.h"
#include "support/json/sax_errors.h"

namespace tolvane::json {
namespace {

Token token_of(TokenType type) {
    Token t;
    t.type = type;
    return t;
}

// SAX handler: each callback returns false to stop the parse, leaving the reason in error when it
// has one; open is the stack of unclosed containers.
struct TapeRecorder {
    Tape tape;
    std::vector<size_t> open;  // indices of the open begin tokens
    std::string error;

    // Appends a value token and, when the innermost open container is an array, counts it as one
    // element; object members are counted in key() instead.
    Token& push(TokenType type) {
        if (!open.empty()) {
            Token& parent = tape.tokens[open.back()];
            if (parent.type == TokenType::begin_array) ++parent.size;
        }
        return tape.tokens.emplace_back(token_of(type));
    }
    bool begin(TokenType type) {
        // The limit is checked before pushing, so at most kMaxJsonNesting containers are open at
        // once; the next one fails the parse with kNestingTooDeep.
        if (open.size() >= kMaxJsonNesting) {
            error = kNestingTooDeep;
            return false;
        }
        push(type);
        open.push_back(tape.tokens.size() - 1);
        return true;
    }
    bool end(TokenType type) {
        // The begin token's end is the index that the end token is about to take, which skip_value
        // jumps past.
        tape.tokens[open.back()].end = tape.tokens.size();
        open.pop_back();
        tape.tokens.emplace_back(token_of(type));
        return true;
    }

    bool null() { return push(TokenType::null_value), true; }
    bool boolean(bool b) { return push(TokenType::boolean).boolean = b, true; }
    bool number_integer(int64_t n) {
        // Only "-0" arrives here as integer 0, since a plain 0 arrives as unsigned; typing it as
        // float -0.0 makes take_u64 refuse it as a floating point value.
        if (n == 0) return number_float(-0.0, "-0");  // the lexer's "-0"
        return push(TokenType::number_integer).integer_number = n, true;
    }
    bool number_unsigned(uint64_t n) {
        return push(TokenType::number_unsigned).unsigned_number = n, true;
    }
    bool number_float(double d, const std::string&) {
        return push(TokenType::number_float).float_number = d, true;
    }
    bool string(std::string& s) { return push(TokenType::string).text = std::move(s), true; }
    // Returning false stops the parse with no reason recorded, which read_tape reports as invalid
    // JSON.
    bool binary(JsonValue::binary_t&) { return false; }
    bool start_object(std::size_t) { return begin(TokenType::begin_object); }
    bool key(std::string& k) {
        // Members are counted per key; the value that follows is pushed under an object parent, so
        // it adds nothing more.
        ++tape.tokens[open.back()].size;
        tape.tokens.emplace_back(token_of(TokenType::key)).text = std::move(k);
        return true;
    }
    bool end_object() { return end(TokenType::end_object); }
    bool start_array(std::size_t) { return begin(TokenType::begin_array); }
    bool end_array() { return end(TokenType::end_array); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = sax_error_text(e);
        return false;
    }
};

// Builds a generic value from the token at the cursor and moves past its whole subtree, recursing
// into containers; strings are moved out of the tape, so a taken region cannot be read twice.
JsonValue take_any(TapeCursor& c) {
    Token& t = c.tape->tokens[c.pos++];
    switch (t.type) {
        case TokenType::boolean:
            return t.boolean;
        case TokenType::number_unsigned:
            return t.unsigned_number;
        case TokenType::number_integer:
            return t.integer_number;
        case TokenType::number_float:
            return t.float_number;
        case TokenType::string:
            return std::move(t.text);
        case TokenType::begin_array: {
            JsonValue a = JsonValue::array();
            auto& items = a.get_ref<JsonValue::array_t&>();
            items.reserve(t.size);
            while (peek(c).type != TokenType::end_array) items.push_back(take_any(c));
            ++c.pos;
            return a;
        }
        case TokenType::begin_object: {
            JsonValue o = JsonValue::object();
            auto& members = o.get_ref<JsonValue::object_t&>();
            while (peek(c).type == TokenType::key) {
                std::string key = std::move(c.tape->tokens[c.pos++].text);
                members.insert_or_assign(std::move(key), take_any(c));  // last one wins
            }
            ++c.pos;
            return o;
        }
        default:
            return nullptr;
    }
}

void append_value(Tape& tape, const JsonValue& v) {
    using T = JsonValue::value_t;
    switch (v.type()) {
        case T::boolean:
            tape.tokens.emplace_back(token_of(TokenType::boolean)).boolean = v.get<bool>();
            return;
        case T::number_unsigned:
            tape.tokens.emplace_back(token_of(TokenType::number_unsigned)).unsigned_number =
                v.get<uint64_t>();
            return;
        case T::number_integer: {
            const int64_t n = v.get<int64_t>();
            // A non-negative signed integer becomes an unsigned token, as the text reader would
            // type it, so take_u64 accepts 5 whether it was parsed or built as signed.
            if (n >= 0) {
                tape.tokens.emplace_back(token_of(TokenType::number_unsigned)).unsigned_number =
                    static_cast<uint64_t>(n);
            } else {
                tape.tokens.emplace_back(token_of(TokenType::number_integer)).integer_number = n;
            }
            return;
        }
        case T::number_float:
            tape.tokens.emplace_back(token_of(TokenType::number_float)).float_number =
                v.get<double>();
            return;
        case T::string:
            tape.tokens.emplace_back(token_of(TokenType::string)).text =
                v.get_ref<const std::string&>();
            return;
        case T::array:
        case T::object: {
            const bool array = v.is_array();
            const size_t begin = tape.tokens.size();
            tape.tokens.emplace_back(
                token_of(array ? TokenType::begin_array : TokenType::begin_object));
            // A parsed value already knows its member or element count, so size is set here rather
            // than counted.
            tape.tokens[begin].size = v.size();
            if (array) {
                for (const JsonValue& item : v) append_value(tape, item);
            } else {
                for (const auto& [key, member] : v.get_ref<const JsonValue::object_t&>()) {
                    tape.tokens.emplace_back(token_of(TokenType::key)).text = key;
                    append_value(tape, member);
                }
            }
            tape.tokens[begin].end = tape.tokens.size();
            tape.tokens.emplace_back(
                token_of(array ? TokenType::end_array : TokenType::end_object));
            return;
        }
        default:
            tape.tokens.emplace_back(token_of(TokenType::null_value));
            return;
    }
}

}  // namespace

Tape tape_of(const JsonValue& value) {
    Tape tape;
    append_value(tape, value);
    return tape;
}

Result<Tape> read_tape(std::string_view text) {
    // text_fault screens the text before parsing; a non-empty answer is the refusal.
    if (auto fault = text_fault(text); !fault.empty()) return error(std::string(fault));
    TapeRecorder recorder;
    try {
        // sax_parse runs in its default strict mode, so anything but white space after the value
        // fails; a false return with no recorded reason becomes the generic text.
        if (!JsonValue::sax_parse(text.begin(), text.end(), &recorder)) {
            return error(recorder.error.empty() ? "invalid JSON" : recorder.error);
        }
    } catch (const std::exception& e) {
        return error(e.what());
    }
    return std::move(recorder.tape);
}

const Token& peek(const TapeCursor& c) {
    return c.tape->tokens[c.pos];
}

std::string describe_token(const Token& t) {
    switch (t.type) {
        case TokenType::boolean:
            return t.boolean ? "boolean `true`" : "boolean `false`";
        case TokenType::number_unsigned:
            return describe_unsigned(t.unsigned_number);
        case TokenType::number_integer:
            return describe_integer(t.integer_number);
        case TokenType::number_float:
            return describe_float(t.float_number);
        case TokenType::string:
            return describe_string(t.text);
        case TokenType::begin_array:
            return "sequence";
        case TokenType::begin_object:
            return "map";
        default:
            return "null";
    }
}

void skip_value(TapeCursor& c) {
    const Token& t = peek(c);
    const bool container = t.type == TokenType::begin_object || t.type == TokenType::begin_array;
    // A container's begin token records its end token's index, so the jump is constant time: a
    // begin at 3 with end 7 leaves the cursor at 8.
    c.pos = container ? t.end + 1 : c.pos + 1;
}

JsonValue take_value(TapeCursor& c) {
    return take_any(c);
}

Result<std::string> take_string(TapeCursor& c) {
    // Not const, because a matching string is moved out of the tape.
    Token& t = c.tape->tokens[c.pos];
    if (t.type != TokenType::string) return error(invalid_type(describe_token(t), kExpectString));
    ++c.pos;
    return std::move(t.text);
}

Result<bool> take_bool(TapeCursor& c) {
    const Token& t = peek(c);
    if (t.type != TokenType::boolean) return error(invalid_type(describe_token(t), kExpectBoolean));
    ++c.pos;
    return t.boolean;
}

Result<uint64_t> take_u64(TapeCursor& c) {
    const Token& t = peek(c);
    if (t.type == TokenType::number_unsigned) {
        ++c.pos;
        return t.unsigned_number;
    }
    // A negative integer has the right kind but not a u64 value, so it is an invalid value; a
    // float or any other kind is an invalid type.
    if (t.type == TokenType::number_integer) {
        return error(invalid_value(describe_token(t), kExpectU64));
    }
    return error(invalid_type(describe_token(t), kExpectU64));
}

Result<std::vector<JsonValue>> take_value_list(TapeCursor& c) {
    const Token& t = peek(c);
    if (t.type != TokenType::begin_array) {
        return error(invalid_type(describe_token(t), kExpectSequence));
    }
    std::vector<JsonValue> items;
    items.reserve(t.size);
    ++c.pos;
    while (peek(c).type != TokenType::end_array) items.push_back(take_any(c));
    ++c.pos;
    return items;
}

}  // namespace tolvane::json
