// The program's only clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

// Wall-clock milliseconds since the UNIX epoch; 0 for a reading before the epoch.
uint64_t now_ms();
// Makes now_ms() answer `source()` instead of the system clock, for the whole process;
// nullptr goes back to the system clock. For tests that need a clock that stands still.
void set_clock_source(uint64_t (*source)());
// Milliseconds for a clock reading given as seconds and nanoseconds since the epoch
// (negative seconds: before the epoch).
uint64_t ms_from_timespec(int64_t seconds, int64_t nanoseconds);

}  // namespace tolvane
