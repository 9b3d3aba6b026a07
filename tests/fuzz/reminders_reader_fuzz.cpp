// The reminders reader on arbitrary bytes: never crashes, and whatever it accepts is
// written, read again and written again to the same bytes. The same text read as the
// `jobs` argument gives jobs that survive the file's writer and reader unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reminders/records.h"
#include "support/json/value.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void check_file(std::string_view text) {
    using namespace tolvane::reminders;
    auto data = parse_reminders_data(text);
    if (!data) return;
    std::string first;
    write_reminders_data(first, *data);
    auto again = parse_reminders_data(first);
    if (!again) fail("written reminders file does not read back", again.error());
    if (!(*again == *data)) fail("reminders record changed through the file", first);
    std::string second;
    write_reminders_data(second, *again);
    if (first != second) fail("reminders file not written back identically", first);
}

void check_jobs_argument(std::string_view text) {
    using namespace tolvane;
    auto value = parse_json(text);
    if (!value) return;
    auto jobs = reminders::jobs_from_value(*value);
    if (!jobs) return;
    reminders::Data data;
    data.jobs = *jobs;
    std::string written;
    reminders::write_reminders_data(written, data);
    auto back = reminders::parse_reminders_data(written);
    if (!back || back->jobs != *jobs) fail("jobs changed through the file", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_file(text);
    check_jobs_argument(text);
    return 0;
}
