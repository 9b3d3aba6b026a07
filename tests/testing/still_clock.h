// now_ms() held at one reading for a test's scope, so a limit can be tested to the
// millisecond without the clock ticking during the call.
#pragma once

#include <atomic>
#include <cstdint>

#include "support/clock.h"

namespace tolvane::testing {

struct StillClock {
    explicit StillClock(uint64_t at) : now(at) {
        reading().store(at);
        set_clock_source([] { return reading().load(); });
    }
    ~StillClock() { set_clock_source(nullptr); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

    const uint64_t now;

  private:
    static std::atomic<uint64_t>& reading() {
        static std::atomic<uint64_t> held{0};
        return held;
    }
};

}  // namespace tolvane::testing
