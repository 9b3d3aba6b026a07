// Records read from and written to JSON through a table of their fields, so that both store
// files and the command arguments that carry records follow one set of rules:
// - object form: fields by key in text order, unknown keys skipped, a repeated field
//   refused, then the required fields tested in table order;
// - array form: fields by position, more elements than fields or fewer than the shape's
//   minimum refused;
// - written in object form with the keys in table order (array form for array-only shapes).
// A value already parsed is read by the same code through its tape (tape_of).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/json/messages.h"
#include "support/json/reader.h"
#include "support/json/value.h"
#include "support/result.h"

namespace tolvane::json {

template <class R>
struct Field {
    std::string_view key;
    bool required = true;
    Status (*read)(TapeCursor&, R&) = nullptr;
    void (*write)(std::string&, const R&) = nullptr;
};

template <class R>
struct Shape {
    std::string_view name;        // a value of another kind: "expected struct Account"
    std::string_view tuple_name;  // too short an array: "expected struct Account with 6 elements"
    std::span<const Field<R>> fields;
    size_t min_elements = 0;
    bool array_only = false;
};

// The field kinds a record can hold.
Status read_into(TapeCursor& c, std::string& out);
Status read_into(TapeCursor& c, uint64_t& out);
Status read_into(TapeCursor& c, bool& out);
Status read_into(TapeCursor& c, JsonValue& out);  // any value
Status read_into(TapeCursor& c, std::vector<JsonValue>& out);
Status read_into(TapeCursor& c, std::optional<std::string>& out);  // null or a string
Status read_into(TapeCursor& c, std::vector<std::string>& out);
void write_into(std::string& out, const std::string& s);
void write_into(std::string& out, uint64_t n);
void write_into(std::string& out, bool b);
void write_into(std::string& out, const JsonValue& v);
void write_into(std::string& out, const std::vector<JsonValue>& items);
void write_into(std::string& out, const std::optional<std::string>& s);

// Room reserved up front for a list of records: never more than 1 MiB.
template <class R>
size_t reserve_for(size_t elements) {
    return std::min(elements, (size_t{1} << 20) / sizeof(R));
}

template <class R>
Status read_nested(TapeCursor& c, R& out, const Shape<R>& shape) {
    const Token& t = peek(c);
    const size_t count = shape.fields.size();
    if (t.type == TokenType::begin_object && !shape.array_only) {
        uint64_t seen = 0;  // shapes hold far fewer than 64 fields
        Status s = read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            for (size_t f = 0; f < count; ++f) {
                if (shape.fields[f].key != key) continue;
                if (seen >> f & 1) return error(duplicate_field(key));
                seen |= uint64_t{1} << f;
                return shape.fields[f].read(c, out);
            }
            skip_value(c);
            return ok_status();
        });
        if (!s) return s;
        for (size_t f = 0; f < count; ++f) {
            if (shape.fields[f].required && !(seen >> f & 1)) {
                return error(missing_field(shape.fields[f].key));
            }
        }
        return ok_status();
    }
    if (t.type == TokenType::begin_array) {
        const size_t length = t.size;
        Status s = read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i >= count) return error(invalid_length(length, kExpectFewerElements));
            return shape.fields[i].read(c, out);
        });
        if (!s) return s;
        if (length < shape.min_elements) return error(invalid_length(length, shape.tuple_name));
        return ok_status();
    }
    return error(invalid_type(describe_token(t), shape.name));
}

template <class R>
Status read_nested(TapeCursor& c, std::optional<R>& out, const Shape<R>& shape) {
    if (peek(c).type == TokenType::null_value) {
        ++c.pos;
        out.reset();
        return ok_status();
    }
    R record;
    if (Status s = read_nested(c, record, shape); !s) return s;
    out = std::move(record);
    return ok_status();
}

template <class R>
Status read_nested(TapeCursor& c, std::vector<R>& out, const Shape<R>& shape) {
    const Token& t = peek(c);
    if (t.type != TokenType::begin_array) {
        return error(invalid_type(describe_token(t), kExpectSequence));
    }
    out.clear();
    out.reserve(reserve_for<R>(t.size));
    return read_elements(c, [&](size_t, TapeCursor& c) -> Status {
        return read_nested(c, out.emplace_back(), shape);
    });
}

// `"key":`, after a comma unless first, in one append (the writers' hot path). Our own
// keys: nothing to escape.
inline void append_key(std::string& out, bool first, std::string_view key) {
    char buffer[64];
    if (key.size() > sizeof buffer - 4) {
        out += first ? "\"" : ",\"";
        out += key;
        out += "\":";
        return;
    }
    char* p = buffer;
    if (!first) *p++ = ',';
    *p++ = '"';
    p = std::copy(key.begin(), key.end(), p);
    *p++ = '"';
    *p++ = ':';
    out.append(buffer, static_cast<size_t>(p - buffer));
}

template <class R>
void write_nested(std::string& out, const R& record, const Shape<R>& shape) {
    out += shape.array_only ? '[' : '{';
    for (size_t f = 0; f < shape.fields.size(); ++f) {
        if (shape.array_only) {
            if (f) out += ',';
        } else {
            append_key(out, f == 0, shape.fields[f].key);
        }
        shape.fields[f].write(out, record);
    }
    out += shape.array_only ? ']' : '}';
}

template <class R>
void write_nested(std::string& out, const std::optional<R>& record, const Shape<R>& shape) {
    if (!record) {
        out += "null";
        return;
    }
    write_nested(out, *record, shape);
}

template <class R>
void write_nested(std::string& out, const std::vector<R>& records, const Shape<R>& shape) {
    out += '[';
    for (size_t i = 0; i < records.size(); ++i) {
        if (i) out += ',';
        write_nested(out, records[i], shape);
    }
    out += ']';
}

template <auto Member>
struct MemberOf;
template <class R, class T, T R::*Member>
struct MemberOf<Member> {
    using Record = R;
};

// A field of a plain kind (read_into / write_into above).
template <auto Member>
constexpr Field<typename MemberOf<Member>::Record> field(std::string_view key,
                                                         bool required = true) {
    using R = typename MemberOf<Member>::Record;
    return {key, required, [](TapeCursor& c, R& r) { return read_into(c, r.*Member); },
            [](std::string& out, const R& r) { write_into(out, r.*Member); }};
}

// A field that holds a record of `Nested`'s shape, an optional one, or a list of them.
template <auto Member, const auto& Nested>
constexpr Field<typename MemberOf<Member>::Record> record_field(std::string_view key,
                                                                bool required = true) {
    using R = typename MemberOf<Member>::Record;
    return {key, required, [](TapeCursor& c, R& r) { return read_nested(c, r.*Member, Nested); },
            [](std::string& out, const R& r) { write_nested(out, r.*Member, Nested); }};
}

// A whole text read as `T` (a record, an optional or a list of them) of `shape`.
template <class T, class R>
Result<T> read_text(std::string_view text, const Shape<R>& shape) {
    auto tape = read_tape(text);
    if (!tape) return std::move(tape).take_error();
    TapeCursor c{&*tape, 0};
    T out{};
    if (Status s = read_nested(c, out, shape); !s) return std::move(s).take_error();
    return out;
}

// An already parsed value read as `T` by the same rules; objects come in ascending key
// order, so the first wrong member in that order is the one reported.
template <class T, class R>
Result<T> read_value(const JsonValue& value, const Shape<R>& shape) {
    Tape tape = tape_of(value);
    TapeCursor c{&tape, 0};
    T out{};
    if (Status s = read_nested(c, out, shape); !s) return std::move(s).take_error();
    return out;
}

// An already parsed value read as one of the plain kinds (read_into above), with the
// messages a record field of that kind gets.
template <class T>
Result<T> read_value(const JsonValue& value) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else {
        Tape tape = tape_of(value);
        TapeCursor c{&tape, 0};
        T out{};
        if (Status s = read_into(c, out); !s) return std::move(s).take_error();
        return out;
    }
}

}  // namespace tolvane::json
