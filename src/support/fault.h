// The process's report of an internal fault, and the thread names it gives.
#pragma once

#include <string>

namespace tolvane {

// Where a fault was raised. The compiler builtins stand in for std::source_location, which
// clang 14 with libstdc++ 12 (the fuzz build) does not provide.
struct FaultSite {
    const char* file;
    unsigned line;
    static constexpr FaultSite here(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
        return FaultSite{file, line};
    }
};

// Writes "thread '<name>' panicked at <file>:<line>:\n<message>" on stderr and aborts.
[[noreturn]] void fault(const std::string& message, FaultSite where = FaultSite::here());
// Names the calling thread in fault reports. Other threads are also named in the system;
// the process's first thread is not, because on Linux that would rename the process
// itself in ps, pgrep and the system monitor.
void name_current_thread(const char* name);

}  // namespace tolvane
