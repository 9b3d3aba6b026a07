// The capture store under its largest load: a queue of 1000 captures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "capture/commands.h"
#include "store/detail/save.h"
#include "testing/app_stores.h"

namespace tolvane {
namespace {

JsonValue bench_task(size_t i) {
    return JsonValue{{"createdAt", 1767254400000ULL},
                     {"day", "2026-01-02"},
                     {"done", false},
                     {"duration", 30},
                     {"id", "c41e9a7b-52f0-4d1a-8b3e-" + std::to_string(100000000000ULL + i)},
                     {"notes", ""},
                     {"priority", "none"},
                     {"time", "09:30"},
                     {"title", "Call the bank about the mortgage offer"},
                     {"unestimated", true}};
}

store::Data queue_of(size_t n) {
    store::Data data;
    data.account = store::Account{"u-5120", "Sam", "en", "Europe/Oslo", now_ms() + 3'600'000, {}};
    for (size_t i = 0; i < n; ++i) data.captures.push_back({"u-5120", bench_task(i)});
    return data;
}

// The whole command: account test, rules, duplicate scan, copy, serialise, write, full
// flush of file and folder, rename.
void BM_EnqueueCaptureInto999(benchmark::State& state) {
    testing::AppWithStores env;
    env.app.add_window("main");
    const JsonValue task = bench_task(5000);
    // The store as a save of 999 captures leaves it, put back before each enqueue without
    // another file save, whose flush would still be settling in the timed part.
    if (!store::save_store(**env.store->lock(), queue_of(999)).status)
        state.SkipWithError("save failed");
    const store::Store at_999 = **env.store->lock();
    for (auto _ : state) {
        state.PauseTiming();
        **env.store->lock() = at_999;
        state.ResumeTiming();
        auto answer = capture::enqueue_capture(env.app, *env.store, "u-5120", task);
        if (!answer) state.SkipWithError(answer.error().c_str());
    }
}
BENCHMARK(BM_EnqueueCaptureInto999)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save of 1000 captures without any flush: copy, serialise and write only.
void BM_SaveStore1000WithoutFlush(benchmark::State& state) {
    testing::TempDir dir;
    store::Store store{dir / "quick-capture.json", queue_of(999)};
    const store::Data base = store.data;
    files::ReplaceOptions options;
    options.flush = false;
    for (auto _ : state) {
        store::Data copy = base;
        copy.captures.push_back({"u-5120", bench_task(5000)});
        auto saved = store::detail::save_store_with(store, std::move(copy), options);
        if (!saved.status) state.SkipWithError(saved.status.error().c_str());
    }
}
BENCHMARK(BM_SaveStore1000WithoutFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the save cannot do without: the bytes written to a temporary file, flushed, renamed
// over the store file, and the folder flushed.
bool raw_save(const std::string& folder, const std::string& text) {
    const std::string path = folder + "/quick-capture.json", tmp = folder + "/quick-capture.tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok =
        fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && fsync(dir) == 0;
    if (dir >= 0) close(dir);
    return ok;
}

void BM_RawSaveOfTheSameBytes(benchmark::State& state) {
    testing::TempDir dir;
    std::string text;
    store::Data data = queue_of(999);
    data.captures.push_back({"u-5120", bench_task(5000)});
    store::write_store_data(text, data);
    for (auto _ : state) {
        if (!raw_save(dir.path(), text)) state.SkipWithError("raw save failed");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RawSaveOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The ratio of the enqueue to the raw save, taken in pairs: the flush's time on this disk
// drifts by a factor of two within minutes, so two benchmarks run one after the other do not
// compare. Each iteration times an enqueue into 999, then a raw save of the bytes it wrote,
// each right after the store was put back in memory, so both meet the same cold caches.
void BM_EnqueueAgainstRawSave(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    testing::AppWithStores env;
    env.app.add_window("main");
    testing::TempDir raw_dir;
    const JsonValue task = bench_task(5000);
    if (!store::save_store(**env.store->lock(), queue_of(999)).status)
        state.SkipWithError("save failed");
    const store::Store at_999 = **env.store->lock();
    std::vector<double> enqueue_ms, raw_ms;
    for (auto _ : state) {
        **env.store->lock() = at_999;
        const auto t0 = Clock::now();
        auto answer = capture::enqueue_capture(env.app, *env.store, "u-5120", task);
        const auto t1 = Clock::now();
        if (!answer) state.SkipWithError(answer.error().c_str());
        const std::string text = (**env.store->lock()).written;
        **env.store->lock() = at_999;
        const auto t2 = Clock::now();
        if (!raw_save(raw_dir.path(), text)) state.SkipWithError("raw save failed");
        const auto t3 = Clock::now();
        const double enqueue = std::chrono::duration<double, std::milli>(t1 - t0).count();
        enqueue_ms.push_back(enqueue);
        raw_ms.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        state.SetIterationTime(enqueue / 1000);
    }
    const double e = median_of(enqueue_ms), r = median_of(raw_ms);
    state.counters["enqueue_ms"] = e;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? e / r : 0;
}
BENCHMARK(BM_EnqueueAgainstRawSave)->Unit(benchmark::kMillisecond)->UseManualTime();

// The parts of the save around the write, alone.
void BM_CopyQueueOf999(benchmark::State& state) {
    const store::Data base = queue_of(999);
    for (auto _ : state) {
        store::Data copy = base;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyQueueOf999)->Unit(benchmark::kMicrosecond);

void BM_SerialiseQueueOf1000(benchmark::State& state) {
    const store::Data base = queue_of(1000);
    std::string text;
    for (auto _ : state) {
        text.clear();
        store::write_store_data(text, base);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SerialiseQueueOf1000)->Unit(benchmark::kMicrosecond);

void BM_NestingCheckOf1000(benchmark::State& state) {
    const store::Data base = queue_of(1000);
    for (auto _ : state) benchmark::DoNotOptimize(store::detail::fits_reader_nesting(base));
}
BENCHMARK(BM_NestingCheckOf1000)->Unit(benchmark::kMicrosecond);

void BM_PendingCaptures1000(benchmark::State& state) {
    testing::AppWithStores env;
    (*env.store->lock())->data = queue_of(1000);
    size_t bytes = 0;
    for (auto _ : state) {
        auto answer = capture::pending_captures(*env.store, "u-5120");
        bytes = answer->size();
        benchmark::DoNotOptimize(answer);
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PendingCaptures1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolvane
