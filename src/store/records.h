// The capture store's records and their text form in quick-capture.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/value.h"
#include "support/result.h"

namespace tolvane::store {

inline constexpr const char* kDefaultShortcut = "Control+Shift+A";

struct Account {
    std::string id;
    std::string name;
    std::string locale;
    std::string timezone;
    uint64_t expires_at = 0;       // "expiresAt"
    std::vector<JsonValue> lists;  // generic values, kept as received
};

struct Capture {
    std::string user_id;  // "userId"
    JsonValue task;       // any JSON value
};

struct Data {
    std::optional<Account> account;
    std::vector<Capture> captures;
    std::string shortcut = kDefaultShortcut;
};

std::string default_capture_shortcut();

// Reads the whole file text: object or array form, duplicate fields refused, required keys,
// unsigned integers without fraction or exponent, at most 127 open containers, only white
// space after the value. The error text is the reader's message.
Result<Data> parse_store_data(std::string_view text);

// The compact form: {"account":..,"captures":[..],"shortcut":".."}.
void write_store_data(std::string& out, const Data& data);
// The same text as write_store_data, made from `previous`, the compact form of `data` without
// its last capture, by splicing that capture in; false when `previous` does not end as that
// form must (the caller then writes the whole record).
bool write_store_data_appended(std::string& out, std::string_view previous, const Data& data);
// null, or the account object with keys id, name, locale, timezone, expiresAt, lists.
void write_account_json(std::string& out, const std::optional<Account>& account);

// Reads the `account` argument of a command from an already parsed value: absent/null is
// handled by the caller; an object or a 4..6-element array by the Account rules. The error
// text is the reader's message (it goes back to the page inside the bridge's wording).
Result<std::optional<Account>> account_from_value(const JsonValue& value);

// Same type and value for every field; lists compared with json_equal.
bool accounts_equal(const std::optional<Account>& a, const std::optional<Account>& b);

}  // namespace tolvane::store
