// Parsing a planner URL and taking its origin, as the navigation guard does per request.
#include <benchmark/benchmark.h>

#include "support/url/url.h"

namespace {

void BM_ParsePlannerUrlAndOrigin(benchmark::State& state) {
    const std::string text = "https://Tolvane.app:443/app/lists/inbox?view=week&day=3#task-42";
    for (auto _ : state) {
        auto url = tolvane::parse_url(text);
        benchmark::DoNotOptimize(tolvane::origin_ascii(*url));
    }
}
BENCHMARK(BM_ParsePlannerUrlAndOrigin);

void BM_ParseInternationalHost(benchmark::State& state) {
    const std::string text =
        "https://b\xc3\xbc"
        "cher.example/app";
    for (auto _ : state) benchmark::DoNotOptimize(tolvane::parse_url(text));
}
BENCHMARK(BM_ParseInternationalHost);

}  // namespace
