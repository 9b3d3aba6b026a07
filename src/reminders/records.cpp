#include "reminders/records.h"

#include <algorithm>
#include <array>
#include <utility>

#include "support/json/messages.h"
#include "support/json/reader.h"
#include "support/json/value_reader.h"
#include "support/json/writer.h"

namespace tolvane::reminders {
namespace {

using json::TapeCursor;
using json::TokenType;

constexpr std::string_view kData = "struct Data";
constexpr std::string_view kDataArray = "struct Data with 6 elements";
constexpr std::string_view kJob = "struct Job";
constexpr std::string_view kJobArray = "struct Job with 3 elements";
constexpr std::string_view kFiredEntry = "a tuple of size 2";

// Data fields in declared order; all but userId are required, tested in this order.
constexpr std::array<std::string_view, 6> kDataKeys = {"userId", "enabled", "expiresAt",
                                                       "locale", "jobs",    "fired"};
constexpr std::array<std::string_view, 3> kJobKeys = {"id", "at", "fingerprint"};

// Room reserved up front for the jobs of an argument: never more than 1 MiB of records.
constexpr size_t kMaxReservedJobs = (1u << 20) / sizeof(Job);

template <size_t N>
int field_index(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (size_t i = 0; i < N; ++i) {
        if (keys[i] == key) return static_cast<int>(i);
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

Status expect_sequence(TapeCursor& c) {
    const json::Token& t = peek(c);
    if (t.type == TokenType::begin_array) return ok_status();
    return error(json::invalid_type(json::describe_token(t), json::kExpectSequence));
}

// ---- reading the file text -------------------------------------------------------------

Status read_job_field(TapeCursor& c, Job& job, size_t field) {
    switch (field) {
        case 0:
            return assign(json::take_string(c), job.id);
        case 1:
            return assign(json::take_u64(c), job.at);
        default:
            return assign(json::take_string(c), job.fingerprint);
    }
}

Result<Job> parse_job(TapeCursor& c) {
    Job job;
    const json::Token& t = peek(c);
    if (t.type == TokenType::begin_object) {
        std::array<bool, 3> seen{};
        Status s = json::read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            const int f = field_index(kJobKeys, key);
            if (f < 0) return json::skip_value(c), ok_status();
            if (seen[f]) return error(json::duplicate_field(key));
            seen[f] = true;
            return read_job_field(c, job, static_cast<size_t>(f));
        });
        if (!s) return std::move(s).take_error();
        for (size_t f = 0; f < kJobKeys.size(); ++f) {
            if (!seen[f]) return error(json::missing_field(kJobKeys[f]));
        }
        return job;
    }
    if (t.type == TokenType::begin_array) {
        const size_t n = t.size;
        Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i >= kJobKeys.size()) return too_long(n);
            return read_job_field(c, job, i);
        });
        if (!s) return std::move(s).take_error();
        if (n < kJobKeys.size()) return error(json::invalid_length(n, kJobArray));
        return job;
    }
    return error(json::invalid_type(json::describe_token(t), kJob));
}

Result<std::vector<Job>> parse_job_list(TapeCursor& c) {
    if (Status s = expect_sequence(c); !s) return std::move(s).take_error();
    std::vector<Job> jobs;
    jobs.reserve(peek(c).size);
    Status s = json::read_elements(c, [&](size_t, TapeCursor& c) -> Status {
        auto job = parse_job(c);
        if (!job) return std::move(job).take_error();
        jobs.push_back(std::move(*job));
        return ok_status();
    });
    if (!s) return std::move(s).take_error();
    return jobs;
}

Result<FiredEntry> parse_fired_entry(TapeCursor& c) {
    FiredEntry entry;
    const json::Token& t = peek(c);
    if (t.type != TokenType::begin_array) {
        return error(json::invalid_type(json::describe_token(t), kFiredEntry));
    }
    const size_t n = t.size;
    Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
        if (i == 0) return assign(json::take_string(c), entry.job_key);
        if (i == 1) return assign(json::take_u64(c), entry.fired_at);
        return too_long(n);
    });
    if (!s) return std::move(s).take_error();
    if (n < 2) return error(json::invalid_length(n, kFiredEntry));
    return entry;
}

Result<std::vector<FiredEntry>> parse_fired_list(TapeCursor& c) {
    if (Status s = expect_sequence(c); !s) return std::move(s).take_error();
    std::vector<FiredEntry> fired;
    fired.reserve(peek(c).size);
    Status s = json::read_elements(c, [&](size_t, TapeCursor& c) -> Status {
        auto entry = parse_fired_entry(c);
        if (!entry) return std::move(entry).take_error();
        fired.push_back(std::move(*entry));
        return ok_status();
    });
    if (!s) return std::move(s).take_error();
    return fired;
}

Status read_user_id(TapeCursor& c, std::optional<std::string>& user_id) {
    if (peek(c).type == TokenType::null_value) {
        ++c.pos;
        user_id.reset();
        return ok_status();
    }
    auto s = json::take_string(c);
    if (!s) return std::move(s).take_error();
    user_id = std::move(*s);
    return ok_status();
}

Status read_data_field(TapeCursor& c, Data& d, size_t field) {
    switch (field) {
        case 0:
            return read_user_id(c, d.user_id);
        case 1:
            return assign(json::take_bool(c), d.enabled);
        case 2:
            return assign(json::take_u64(c), d.expires_at);
        case 3:
            return assign(json::take_string(c), d.locale);
        case 4:
            return assign(parse_job_list(c), d.jobs);
        default:
            return assign(parse_fired_list(c), d.fired);
    }
}

// ---- reading an already parsed value --------------------------------------------------

Status job_field_from_value(const JsonValue& v, Job& job, size_t field) {
    switch (field) {
        case 0:
            return assign(json::string_from_value(v), job.id);
        case 1:
            return assign(json::u64_from_value(v), job.at);
        default:
            return assign(json::string_from_value(v), job.fingerprint);
    }
}

Result<Job> job_from_value(const JsonValue& v) {
    Job job;
    if (v.is_object()) {
        std::array<bool, 3> seen{};
        // Members come in ascending key order: at, fingerprint, id.
        for (const auto& [key, member] : v.get_ref<const JsonValue::object_t&>()) {
            const int f = field_index(kJobKeys, key);
            if (f < 0) continue;
            seen[f] = true;
            if (Status s = job_field_from_value(member, job, static_cast<size_t>(f)); !s) {
                return std::move(s).take_error();
            }
        }
        for (size_t f = 0; f < kJobKeys.size(); ++f) {
            if (!seen[f]) return error(json::missing_field(kJobKeys[f]));
        }
        return job;
    }
    if (v.is_array()) {
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            if (i >= kJobKeys.size()) return std::move(too_long(n)).take_error();
            if (Status s = job_field_from_value(v[i], job, i); !s) return std::move(s).take_error();
        }
        if (n < kJobKeys.size()) return error(json::invalid_length(n, kJobArray));
        return job;
    }
    return error(json::invalid_type(json::describe_value(v), kJob));
}

}  // namespace

std::string job_key(const Job& job) {
    std::string key;
    key.reserve(job.id.size() + 1 + job.fingerprint.size());
    key += job.id;
    key += '|';
    key += job.fingerprint;
    return key;
}

Result<Data> parse_reminders_data(std::string_view text) {
    auto tape = json::read_tape(text);
    if (!tape) return std::move(tape).take_error();
    TapeCursor c{&*tape, 0};
    Data d;
    const json::Token& root = peek(c);
    if (root.type == TokenType::begin_object) {
        std::array<bool, 6> seen{};
        Status s = json::read_members(c, [&](std::string_view key, TapeCursor& c) -> Status {
            const int f = field_index(kDataKeys, key);
            if (f < 0) return json::skip_value(c), ok_status();
            if (seen[f]) return error(json::duplicate_field(key));
            seen[f] = true;
            return read_data_field(c, d, static_cast<size_t>(f));
        });
        if (!s) return std::move(s).take_error();
        for (size_t f = 1; f < kDataKeys.size(); ++f) {
            if (!seen[f]) return error(json::missing_field(kDataKeys[f]));
        }
        return d;
    }
    if (root.type == TokenType::begin_array) {
        const size_t n = root.size;
        Status s = json::read_elements(c, [&](size_t i, TapeCursor& c) -> Status {
            if (i >= kDataKeys.size()) return too_long(n);
            return read_data_field(c, d, i);
        });
        if (!s) return std::move(s).take_error();
        if (n < kDataKeys.size()) return error(json::invalid_length(n, kDataArray));
        return d;
    }
    return error(json::invalid_type(json::describe_token(root), kData));
}

void write_reminders_data(std::string& out, const Data& data) {
    out += "{\"userId\":";
    if (data.user_id) {
        write_json_string(out, *data.user_id);
    } else {
        out += "null";
    }
    out += data.enabled ? ",\"enabled\":true" : ",\"enabled\":false";
    out += ",\"expiresAt\":";
    write_json_u64(out, data.expires_at);
    out += ",\"locale\":";
    write_json_string(out, data.locale);
    out += ",\"jobs\":[";
    for (size_t i = 0; i < data.jobs.size(); ++i) {
        if (i) out += ',';
        out += "{\"id\":";
        write_json_string(out, data.jobs[i].id);
        out += ",\"at\":";
        write_json_u64(out, data.jobs[i].at);
        out += ",\"fingerprint\":";
        write_json_string(out, data.jobs[i].fingerprint);
        out += '}';
    }
    out += "],\"fired\":[";
    for (size_t i = 0; i < data.fired.size(); ++i) {
        if (i) out += ',';
        out += '[';
        write_json_string(out, data.fired[i].job_key);
        out += ',';
        write_json_u64(out, data.fired[i].fired_at);
        out += ']';
    }
    out += "]}";
}

Result<std::vector<Job>> jobs_from_value(const JsonValue& value) {
    if (!value.is_array()) {
        return error(json::invalid_type(json::describe_value(value), json::kExpectSequence));
    }
    std::vector<Job> jobs;
    jobs.reserve(std::min(value.size(), kMaxReservedJobs));
    for (const auto& element : value) {
        auto job = job_from_value(element);
        if (!job) return std::move(job).take_error();
        jobs.push_back(std::move(*job));
    }
    return jobs;
}

}  // namespace tolvane::reminders
