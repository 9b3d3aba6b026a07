#include "support/clock.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvane {

uint64_t ms_from_timespec(int64_t seconds, int64_t nanoseconds) {
    if (seconds < 0) return 0;
    if (nanoseconds < 0) nanoseconds = 0;
    // Wraps like the unsigned arithmetic it is; no real clock comes near the limit.
    return uint64_t(seconds) * 1000u + uint64_t(nanoseconds) / 1000000u;
}

namespace {
std::atomic<uint64_t (*)()> clock_source{nullptr};
}  // namespace

void set_clock_source(uint64_t (*source)()) {
    clock_source.store(source);
}

uint64_t now_ms() {
    if (auto source = clock_source.load(std::memory_order_relaxed)) return source();
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
        // No caller can do without the time: an internal fault.
        char thread[32] = "?";
        pthread_getname_np(pthread_self(), thread, sizeof thread);
        std::fprintf(stderr, "thread '%s' fault at %s:%d: the real-time clock cannot be read: %s\n",
                     thread, __FILE__, __LINE__, std::strerror(errno));
        std::abort();
    }
    return ms_from_timespec(int64_t(ts.tv_sec), int64_t(ts.tv_nsec));
}

}  // namespace tolvane
