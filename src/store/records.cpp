#include "store/records.h"

#include <array>
#include <utility>

#include "support/json/messages.h"
#include "support/json/reader.h"
#include "support/json/value_reader.h"
#include "support/json/writer.h"

namespace tolvane::store {
namespace {

using json::TapeCursor;
using json::TokenType;

constexpr std::string_view kData = "struct Data";
constexpr std::string_view kDataArray = "struct Data with 3 elements";
constexpr std::string_view kAccount = "struct Account";
constexpr std::string_view kAccountArray = "struct Account with 6 elements";
constexpr std::string_view kCapture = "struct Capture";
constexpr std::string_view kCaptureArray = "struct Capture with 2 elements";

// Account fields in declared order; the first four are required.
constexpr std::array<std::string_view, 6> kAccountKeys = {"id",       "name",      "locale",
                                                          "timezone", "expiresAt", "lists"};
constexpr size_t kAccountRequired = 4;

int account_field(std::string_view key) {
    for (size_t i = 0; i < kAccountKeys.size(); ++i) {
        if (kAccountKeys[i] == key) return static_cast<int>(i);
    }
    return -1;
}

template <class T>
Status assign(Result<T> r, T& out) {
    if (!r) return std::move(r).take_error();
    out = std::move(*r);
    return ok_status();
}

Status too_long(size_t length) {
    return error(json::invalid_length(length, json::kExpectFewerElements));
}

// ---- reading the file text -------------------------------------------------------------

Status read_account_field(TapeCursor& c, Account& a, size_t field) {
    switch (field) {
        case 0:
            return assign(json::take_string(c), a.id);
        case 1:
            return assign(json::take_string(c), a.name);
        case 2:
            return assign(json::take_string(c), a.locale);
        case 3:
            return assign(json::take_string(c), a.timezone);
        case 4:
            return assign(json::take_u64(c), a.expires_at);
        default:
            return assign(json::take_value_list(c), a.lists);
    }
}

Result<std::optional<Account>> parse_account(TapeCursor& c) {
    Account a;
    const json::Token& t = peek(c);
    if (t.type == TokenType::null_value) {
        ++c.pos;
        return std::optional<Account>{};
    }
    if (t.type == TokenType::begin_object) {
        std::array<bool, 6> seen{};
        Status s = json::read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            const int f = account_field(key);
            if (f < 0) return json::skip_value(c), ok_status();
            if (seen[f]) return error(json::duplicate_field(key));
            seen[f] = true;
            return read_account_field(c, a, static_cast<size_t>(f));
        });
        if (!s) return std::move(s).take_error();
        for (size_t f = 0; f < kAccountRequired; ++f) {
            if (!seen[f]) return error(json::missing_field(kAccountKeys[f]));
        }
        return std::optional<Account>(std::move(a));
    }
    if (t.type == TokenType::begin_array) {
        const size_t n = t.size;
        Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i >= kAccountKeys.size()) return too_long(n);
            return read_account_field(c, a, i);
        });
        if (!s) return std::move(s).take_error();
        if (n < kAccountRequired) return error(json::invalid_length(n, kAccountArray));
        return std::optional<Account>(std::move(a));
    }
    return error(json::invalid_type(json::describe_token(t), kAccount));
}

Result<Capture> parse_capture(TapeCursor& c) {
    Capture capture;
    const json::Token& t = peek(c);
    if (t.type == TokenType::begin_object) {
        bool seen_user = false;
        bool seen_task = false;
        Status s = json::read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            if (key == "userId") {
                if (seen_user) return error(json::duplicate_field(key));
                seen_user = true;
                return assign(json::take_string(c), capture.user_id);
            }
            if (key == "task") {
                if (seen_task) return error(json::duplicate_field(key));
                seen_task = true;
                capture.task = json::take_value(c);
                return ok_status();
            }
            json::skip_value(c);
            return ok_status();
        });
        if (!s) return std::move(s).take_error();
        if (!seen_user) return error(json::missing_field("userId"));
        if (!seen_task) return error(json::missing_field("task"));
        return capture;
    }
    if (t.type == TokenType::begin_array) {
        const size_t n = t.size;
        Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i == 0) return assign(json::take_string(c), capture.user_id);
            if (i == 1) return capture.task = json::take_value(c), ok_status();
            return too_long(n);
        });
        if (!s) return std::move(s).take_error();
        if (n < 2) return error(json::invalid_length(n, kCaptureArray));
        return capture;
    }
    return error(json::invalid_type(json::describe_token(t), kCapture));
}

Result<std::vector<Capture>> parse_capture_list(TapeCursor& c) {
    const json::Token& t = peek(c);
    if (t.type != TokenType::begin_array) {
        return error(json::invalid_type(json::describe_token(t), json::kExpectSequence));
    }
    std::vector<Capture> captures;
    captures.reserve(t.size);
    Status s = json::read_elements(c, [&](size_t, TapeCursor& c) -> Status {
        auto capture = parse_capture(c);
        if (!capture) return std::move(capture).take_error();
        captures.push_back(std::move(*capture));
        return ok_status();
    });
    if (!s) return std::move(s).take_error();
    return captures;
}

Status read_data_field(TapeCursor& c, Data& d, size_t field) {
    switch (field) {
        case 0:
            return assign(parse_account(c), d.account);
        case 1:
            return assign(parse_capture_list(c), d.captures);
        default:
            return assign(json::take_string(c), d.shortcut);
    }
}

// ---- reading an already parsed value --------------------------------------------------

Status account_field_from_value(const JsonValue& v, Account& a, size_t field) {
    switch (field) {
        case 0:
            return assign(json::string_from_value(v), a.id);
        case 1:
            return assign(json::string_from_value(v), a.name);
        case 2:
            return assign(json::string_from_value(v), a.locale);
        case 3:
            return assign(json::string_from_value(v), a.timezone);
        case 4:
            return assign(json::u64_from_value(v), a.expires_at);
        default:
            if (!v.is_array()) {
                return error(json::invalid_type(json::describe_value(v), json::kExpectSequence));
            }
            a.lists = v.get_ref<const JsonValue::array_t&>();
            return ok_status();
    }
}

}  // namespace

std::string default_capture_shortcut() {
    return kDefaultShortcut;
}

Result<Data> parse_store_data(std::string_view text) {
    auto tape = json::read_tape(text);
    if (!tape) return std::move(tape).take_error();
    TapeCursor c{&*tape, 0};
    Data d;
    const json::Token& root = peek(c);
    if (root.type == TokenType::begin_object) {
        constexpr std::array<std::string_view, 3> keys = {"account", "captures", "shortcut"};
        std::array<bool, 3> seen{};
        Status s = json::read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            for (size_t f = 0; f < keys.size(); ++f) {
                if (keys[f] != key) continue;
                if (seen[f]) return error(json::duplicate_field(key));
                seen[f] = true;
                return read_data_field(c, d, f);
            }
            json::skip_value(c);
            return ok_status();
        });
        if (!s) return std::move(s).take_error();
        if (!seen[1]) return error(json::missing_field("captures"));
        return d;
    }
    if (root.type == TokenType::begin_array) {
        const size_t n = root.size;
        Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i >= 3) return too_long(n);
            return read_data_field(c, d, i);
        });
        if (!s) return std::move(s).take_error();
        if (n < 2) return error(json::invalid_length(n, kDataArray));
        return d;
    }
    return error(json::invalid_type(json::describe_token(root), kData));
}

void write_account_json(std::string& out, const std::optional<Account>& account) {
    if (!account) {
        out += "null";
        return;
    }
    out += "{\"id\":";
    write_json_string(out, account->id);
    out += ",\"name\":";
    write_json_string(out, account->name);
    out += ",\"locale\":";
    write_json_string(out, account->locale);
    out += ",\"timezone\":";
    write_json_string(out, account->timezone);
    out += ",\"expiresAt\":";
    write_json_u64(out, account->expires_at);
    out += ",\"lists\":[";
    for (size_t i = 0; i < account->lists.size(); ++i) {
        if (i) out += ',';
        write_json_value(out, account->lists[i]);
    }
    out += "]}";
}

void write_store_data(std::string& out, const Data& data) {
    out += "{\"account\":";
    write_account_json(out, data.account);
    out += ",\"captures\":[";
    for (size_t i = 0; i < data.captures.size(); ++i) {
        if (i) out += ',';
        out += "{\"userId\":";
        write_json_string(out, data.captures[i].user_id);
        out += ",\"task\":";
        write_json_value(out, data.captures[i].task);
        out += '}';
    }
    out += "],\"shortcut\":";
    write_json_string(out, data.shortcut);
    out += '}';
}

Result<std::optional<Account>> account_from_value(const JsonValue& value) {
    Account a;
    if (value.is_null()) return std::optional<Account>{};
    if (value.is_object()) {
        std::array<bool, 6> seen{};
        // The map visits members in ascending key order, so the first wrong one in that
        // order is the one reported.
        for (const auto& [key, member] : value.get_ref<const JsonValue::object_t&>()) {
            const int f = account_field(key);
            if (f < 0) continue;
            seen[f] = true;
            if (Status s = account_field_from_value(member, a, static_cast<size_t>(f)); !s) {
                return std::move(s).take_error();
            }
        }
        for (size_t f = 0; f < kAccountRequired; ++f) {
            if (!seen[f]) return error(json::missing_field(kAccountKeys[f]));
        }
        return std::optional<Account>(std::move(a));
    }
    if (value.is_array()) {
        const size_t n = value.size();
        for (size_t i = 0; i < n; ++i) {
            if (i >= kAccountKeys.size()) return std::move(too_long(n)).take_error();
            if (Status s = account_field_from_value(value[i], a, i); !s) {
                return std::move(s).take_error();
            }
        }
        if (n < kAccountRequired) return error(json::invalid_length(n, kAccountArray));
        return std::optional<Account>(std::move(a));
    }
    return error(json::invalid_type(json::describe_value(value), kAccount));
}

bool accounts_equal(const std::optional<Account>& a, const std::optional<Account>& b) {
    if (!a || !b) return !a && !b;
    if (a->id != b->id || a->name != b->name || a->locale != b->locale ||
        a->timezone != b->timezone || a->expires_at != b->expires_at ||
        a->lists.size() != b->lists.size()) {
        return false;
    }
    for (size_t i = 0; i < a->lists.size(); ++i) {
        if (!json_equal(a->lists[i], b->lists[i])) return false;
    }
    return true;
}

}  // namespace tolvane::store
