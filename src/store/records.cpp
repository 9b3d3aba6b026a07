/*
 * Describes each record as a table of fields with their JSON keys. Those tables go to the shared
 * JSON reader and writer, so file parsing, file writing and the account argument all follow one
 * description. The appended write reuses the previous compact text and splices in only the newest
 * capture. That works only because shortcut is the one field written after captures.
 */
#include "store/records.h"

#include "support/json/record.h"

namespace tolvane::store {
namespace {

using json::field;
using json::record_field;

constexpr json::Field<Account> kAccountFields[] = {
    field<&Account::id>("id"),
    field<&Account::name>("name"),
    field<&Account::locale>("locale"),
    field<&Account::timezone>("timezone"),
    field<&Account::expires_at>("expiresAt", false),
    field<&Account::lists>("lists", false),
};
// The 4 matches the four-to-six-element array form of an account: expiresAt and lists, the two
// fields marked false, may be left off.
constexpr json::Shape<Account> kAccount{"struct Account", "struct Account with 6 elements",
                                        kAccountFields, 4};

constexpr json::Field<Capture> kCaptureFields[] = {
    field<&Capture::user_id>("userId"),
    field<&Capture::task>("task"),
};
constexpr json::Shape<Capture> kCapture{"struct Capture", "struct Capture with 2 elements",
                                        kCaptureFields, 2};

constexpr json::Field<Data> kDataFields[] = {
    record_field<&Data::account, kAccount>("account", false),
    record_field<&Data::captures, kCapture>("captures"),
    field<&Data::shortcut>("shortcut", false),
};
constexpr json::Shape<Data> kData{"struct Data", "struct Data with 3 elements", kDataFields, 2};

}  // namespace

std::string default_capture_shortcut() {
    return kDefaultShortcut;
}

// The keys and which of them are required come from the field tables above.
Result<Data> parse_store_data(std::string_view text) {
    return json::read_text<Data>(text, kData);
}

void write_store_data(std::string& out, const Data& data) {
    json::write_nested(out, data, kData);
}

bool write_store_data_appended(std::string& out, std::string_view previous, const Data& data) {
    // With no captures there is no last one to splice in.
    if (data.captures.empty()) return false;
    // Everything after the captures array: the fields that follow it in kDataFields.
    std::string tail = "],\"shortcut\":";
    json::write_into(tail, data.shortcut);
    tail += '}';
    // Example: previous {"account":null,"captures":[{A}],"shortcut":"Control+Shift+A"} with
    // captures A and B gives the tail ],"shortcut":"Control+Shift+A"} and the head
    // {"account":null,"captures":[{A}; the output is the head, a comma, B, then the tail.
    if (!previous.ends_with(tail)) return false;
    const std::string_view head = previous.substr(0, previous.size() - tail.size());
    // The array opens right before, or the capture before the new one ends there.
    const bool first = data.captures.size() == 1;
    // A mismatch means previous was not the form of data without its last capture, and the caller
    // then writes the whole record.
    if (!head.ends_with(first ? "\"captures\":[" : "}")) return false;
    out.reserve(previous.size() + 256);
    out.append(head);
    if (!first) out += ',';
    json::write_nested(out, data.captures.back(), kCapture);
    out += tail;
    return true;
}

void write_account_json(std::string& out, const std::optional<Account>& account) {
    json::write_nested(out, account, kAccount);
}

Result<std::optional<Account>> account_from_value(const JsonValue& value) {
    return json::read_value<std::optional<Account>>(value, kAccount);
}

bool accounts_equal(const std::optional<Account>& a, const std::optional<Account>& b) {
    // Two empty accounts are equal, but an empty one never equals a stored one.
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
