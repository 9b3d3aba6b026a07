/*
 * Describes the three reminder records as field tables that the JSON reader and writer walk, and
 * builds a job's key. A job shape serves both reminders.json and the jobs argument of a command.
 * Each shape's two strings are the reader's error messages, and its count must match its table's
 * length.
 */
#include "reminders/records.h"

#include "support/json/record.h"

namespace tolvane::reminders {
namespace {

using json::field;
using json::record_field;

constexpr json::Field<Job> kJobFields[] = {
    field<&Job::id>("id"),
    field<&Job::at>("at"),
    field<&Job::fingerprint>("fingerprint"),
};
// The count of 3 must stay equal to the number of entries in kJobFields.
constexpr json::Shape<Job> kJob{"struct Job", "struct Job with 3 elements", kJobFields, 3};

// A fired entry is [job key, fired at] in the file; its keys are never read or written.
constexpr json::Field<FiredEntry> kFiredFields[] = {
    field<&FiredEntry::job_key>("jobKey"),
    field<&FiredEntry::fired_at>("firedAt"),
};
constexpr json::Shape<FiredEntry> kFiredEntry{"a tuple of size 2", "a tuple of size 2",
                                              kFiredFields, 2, true};

// All but userId are required, tested in this order.
constexpr json::Field<Data> kDataFields[] = {
    field<&Data::user_id>("userId", false),  field<&Data::enabled>("enabled"),
    field<&Data::expires_at>("expiresAt"),   field<&Data::locale>("locale"),
    record_field<&Data::jobs, kJob>("jobs"), record_field<&Data::fired, kFiredEntry>("fired"),
};
// Six fields; the count must follow kDataFields if a field is added.
constexpr json::Shape<Data> kData{"struct Data", "struct Data with 6 elements", kDataFields, 6};

}  // namespace

// Example: id "a1" with fingerprint "f9" gives "a1|f9"; an empty fingerprint gives "a1|".
std::string job_key(const Job& job) {
    std::string key;
    key.reserve(job.id.size() + 1 + job.fingerprint.size());
    key += job.id;
    key += '|';
    key += job.fingerprint;
    return key;
}

Result<Data> parse_reminders_data(std::string_view text) {
    return json::read_text<Data>(text, kData);
}

void write_reminders_data(std::string& out, const Data& data) {
    json::write_nested(out, data, kData);
}

// Shares kJob with the file reader, so a command argument accepts the same job forms as
// reminders.json.
Result<std::vector<Job>> jobs_from_value(const JsonValue& value) {
    return json::read_value<std::vector<Job>>(value, kJob);
}

}  // namespace tolvane::reminders
