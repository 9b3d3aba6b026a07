// Asset lookup + Brotli decode of the page script, and the stored/raw sizes of the page
// files (the counters of the last benchmark).
#include <benchmark/benchmark.h>

#include <string>

#include "assets/assets.h"
#include "assets/table.h"

namespace {

// Returns the first table path that starts with "/assets/index-" and ends with ".js", in table
// order. If none matches it returns an empty string, and the lookup benchmark below then times a
// miss and reports zero bytes.
std::string main_script_path() {
    for (std::size_t i = 0; i < tolvane::asset_table::kEntryCount; ++i) {
        std::string_view p = tolvane::asset_table::kEntries[i].path;
        if (p.starts_with("/assets/index-") && p.ends_with(".js")) return std::string(p);
    }
    return {};
}

void BM_LookupMainScript(benchmark::State& state) {
    const std::string path = main_script_path();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto body = tolvane::lookup_asset(path);
        // bytes keeps the decoded size from the last iteration. A failed lookup gives 0, which
        // zeroes both the throughput and the raw_bytes counter.
        bytes = body ? body->size() : 0;
        benchmark::DoNotOptimize(body);
    }
    // Total is iterations times decoded size. For example, 1000 iterations of a 100,000-byte
    // script report 100,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["raw_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LookupMainScript);

void BM_LookupMissOnly(benchmark::State& state) {
    // Calls the table search alone, without lookup_asset's decode, so only the search is timed.
    for (auto _ : state) benchmark::DoNotOptimize(tolvane::asset_table::find("/assets/none.js"));
}
BENCHMARK(BM_LookupMissOnly);

void BM_ServePage(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass walks serve_asset's path candidates, decodes the page and inserts nonces under
        // this policy.
        benchmark::DoNotOptimize(tolvane::serve_asset(
            "/desktop/index.html", "default-src 'self'; script-src 'self'; object-src 'none'"));
    }
}
BENCHMARK(BM_ServePage);

// Sizes against the original page files: 896,923 stored for 2,317,338 raw bytes.
void BM_PageFileSizes(benchmark::State& state) {
    // The loop is almost empty because only the counters after it matter, and Iterations(1) keeps
    // it to a single pass.
    for (auto _ : state) benchmark::DoNotOptimize(tolvane::asset_table::kStoredBytes);
    const double stored = static_cast<double>(tolvane::asset_table::kStoredBytes);
    const double raw = static_cast<double>(tolvane::asset_table::kRawBytes);
    state.counters["stored_bytes"] = stored;
    state.counters["raw_bytes"] = raw;
    // A ratio below 1 means the table is smaller than those files. For example, 448,461 stored
    // bytes would give 0.5.
    state.counters["stored_vs_original"] = stored / 896923.0;
    state.counters["raw_vs_original"] = raw / 2317338.0;
}
BENCHMARK(BM_PageFileSizes)->Iterations(1);

}  // namespace
