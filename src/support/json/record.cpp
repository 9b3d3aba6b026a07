/*
 * Implements the plain field kinds that record tables read and write. Each read_into checks the
 * token kind through the take_* helpers and stores the result only on success. Each write_into
 * appends JSON text through the writer.
 */
#include "support/json/record.h"

#include "support/json/writer.h"

namespace tolvane::json {
namespace {

// Moves a successful result into out; on failure out is left untouched and the error is passed up.
template <class T>
Status assign(Result<T> r, T& out) {
    if (!r) return std::move(r).take_error();
    out = std::move(*r);
    return ok_status();
}

}  // namespace

Status read_into(TapeCursor& c, std::string& out) {
    return assign(take_string(c), out);
}

Status read_into(TapeCursor& c, uint64_t& out) {
    return assign(take_u64(c), out);
}

Status read_into(TapeCursor& c, bool& out) {
    return assign(take_bool(c), out);
}

Status read_into(TapeCursor& c, JsonValue& out) {
    out = take_value(c);
    return ok_status();
}

Status read_into(TapeCursor& c, std::vector<JsonValue>& out) {
    return assign(take_value_list(c), out);
}

Status read_into(TapeCursor& c, std::optional<std::string>& out) {
    // Null clears the optional; anything else must be a string, and a failed read leaves out as it
    // was.
    if (peek(c).type == TokenType::null_value) {
        ++c.pos;
        out.reset();
        return ok_status();
    }
    std::string s;
    if (Status read = read_into(c, s); !read) return read;
    out = std::move(s);
    return ok_status();
}

Status read_into(TapeCursor& c, std::vector<std::string>& out) {
    const Token& t = peek(c);
    if (t.type != TokenType::begin_array) {
        return error(invalid_type(describe_token(t), kExpectSequence));
    }
    out.clear();
    // Earlier contents are dropped, and the room reserved up front is capped: an array of a
    // million strings reserves at most 1 MiB / sizeof(std::string) slots.
    out.reserve(reserve_for<std::string>(t.size));
    return read_elements(
        c, [&](size_t, TapeCursor& c) -> Status { return read_into(c, out.emplace_back()); });
}

void write_into(std::string& out, const std::string& s) {
    write_json_string(out, s);
}

void write_into(std::string& out, uint64_t n) {
    write_json_u64(out, n);
}

void write_into(std::string& out, bool b) {
    out += b ? "true" : "false";
}

void write_into(std::string& out, const JsonValue& v) {
    write_json_value(out, v);
}

void write_into(std::string& out, const std::vector<JsonValue>& items) {
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        write_json_value(out, items[i]);
    }
    out += ']';
}

void write_into(std::string& out, const std::optional<std::string>& s) {
    if (s) {
        write_json_string(out, *s);
    } else {
        // An empty optional is written as null, matching what the reader accepts.
        out += "null";
    }
}

}  // namespace tolvane::json
