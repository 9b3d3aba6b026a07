// The reminders store's records and their text form in reminders.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/value.h"
#include "support/result.h"

namespace tolvane::reminders {

struct Job {
    std::string id;
    uint64_t at = 0;
    std::string fingerprint;
    bool operator==(const Job&) const = default;
};

struct FiredEntry {
    std::string job_key;
    uint64_t fired_at = 0;
    bool operator==(const FiredEntry&) const = default;
};

struct Data {
    std::optional<std::string> user_id;  // "userId"
    bool enabled = false;
    uint64_t expires_at = 0;  // "expiresAt"
    std::string locale;
    std::vector<Job> jobs;
    std::vector<FiredEntry> fired;
    bool operator==(const Data&) const = default;
};

// id "|" fingerprint, joined as they are.
std::string job_key(const Job& job);

// Reads reminders.json by its rules (object or six-element array form, required keys,
// duplicates refused, 127 open containers, only white space after the value).
Result<Data> parse_reminders_data(std::string_view text);
// {"userId":..,"enabled":..,"expiresAt":..,"locale":..,"jobs":[..],"fired":[[..,..]]}
void write_reminders_data(std::string& out, const Data& data);

// Reads the `jobs` argument from an already parsed value: an array of Job objects (id,
// at, fingerprint; other keys ignored) or 3-element arrays. The error text is the reader's
// message ("struct Job", "struct Job with 3 elements", "fewer elements in array").
Result<std::vector<Job>> jobs_from_value(const JsonValue& value);

}  // namespace tolvane::reminders
