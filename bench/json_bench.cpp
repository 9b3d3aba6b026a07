// Parse and write of the two store files at their command limits: 1000 captures shaped
// like a real task, and 1000 reminder jobs.
#include <benchmark/benchmark.h>

#include <string>

#include "reminders/records.h"
#include "store/records.h"
#include "support/json/value.h"
#include "support/json/writer.h"

namespace {

using namespace tolvane;

// Builds store text with one account and `captures` copies of a single task. The parsed literals
// are dereferenced unchecked, so they must stay valid JSON.
std::string store_file(int captures) {
    store::Data d;
    d.account = store::Account{
        "u-5120",      "Sam",
        "en",          "Europe/Oslo",
        1767830400000, {*parse_json(R"({"archived":false,"color":"teal","name":"Errands"})")}};
    for (int i = 0; i < captures; ++i) {
        JsonValue task = *parse_json(
            R"({"createdAt":1767254400000,"day":"2026-01-02","done":false,"duration":30,)"
            R"("notes":"","priority":"none","time":"09:30","title":"Call the bank","unestimated":true})");
        // Gives each capture a distinct id of equal length. For example, i = 7 ends the id in
        // "100000000007".
        task["id"] = "c41e9a7b-52f0-4d1a-8b3e-" + std::to_string(100000000000 + i);
        d.captures.push_back(store::Capture{"u-5120", std::move(task)});
    }
    std::string out;
    store::write_store_data(out, d);
    return out;
}

// Jobs are named t-0 onward, due one minute apart from the base time, all with revision "rev-b",
// plus one fired entry.
std::string reminders_file(int jobs) {
    reminders::Data d;
    d.user_id = "u8841";
    d.enabled = true;
    d.expires_at = 1767830400000;
    d.locale = "de";
    for (int i = 0; i < jobs; ++i) {
        // For example, i = 2 gives 1767258000000 + 120000 = 1767258120000.
        d.jobs.push_back({"t-" + std::to_string(i), 1767258000000 + uint64_t(i) * 60000, "rev-b"});
    }
    d.fired.push_back({"t-203|rev-a", 1767254400512});
    std::string out;
    reminders::write_reminders_data(out, d);
    return out;
}

void BM_StoreParse1000(benchmark::State& state) {
    const std::string text = store_file(1000);
    for (auto _ : state) {
        auto d = store::parse_store_data(text);
        benchmark::DoNotOptimize(d);
    }
    // Throughput is measured against the input text size.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StoreParse1000)->Unit(benchmark::kMicrosecond);

void BM_StoreWrite1000(benchmark::State& state) {
    const std::string text = store_file(1000);
    // Parses once outside the loop, so only writing is timed. The throughput figure reuses the
    // parsed text's size.
    const store::Data d = *store::parse_store_data(text);
    for (auto _ : state) {
        std::string out;
        store::write_store_data(out, d);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StoreWrite1000)->Unit(benchmark::kMicrosecond);

void BM_RemindersParse1000(benchmark::State& state) {
    const std::string text = reminders_file(1000);
    for (auto _ : state) {
        auto d = reminders::parse_reminders_data(text);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RemindersParse1000)->Unit(benchmark::kMicrosecond);

void BM_RemindersWrite1000(benchmark::State& state) {
    // The file text is a temporary; only the parsed Data survives into the loop.
    const reminders::Data d = *reminders::parse_reminders_data(reminders_file(1000));
    for (auto _ : state) {
        std::string out;
        // Only 128 bytes are reserved, so most of the output's growth still happens inside the
        // timed write. No bytes-processed figure is set here.
        out.reserve(128);
        reminders::write_reminders_data(out, d);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RemindersWrite1000)->Unit(benchmark::kMicrosecond);

// The generic parser on the same store text, for comparison with the strict reader.
void BM_ParseJsonStoreText(benchmark::State& state) {
    const std::string text = store_file(1000);
    for (auto _ : state) {
        // Builds only the generic value tree, with no conversion into store::Data.
        auto v = parse_json(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseJsonStoreText)->Unit(benchmark::kMicrosecond);

}  // namespace
