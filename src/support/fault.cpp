/*
 * Reports internal faults and names threads for those reports: name_current_thread keeps a
 * per-thread name that fault() prefers over the system thread name, and fault() writes a single
 * report to stderr, then aborts.
 */
#include "support/fault.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvane {

namespace {
thread_local char report_name[64] = {0};
}

void name_current_thread(const char* name) {
    std::snprintf(report_name, sizeof report_name, "%s", name);
    // Only a thread whose kernel id differs from the process id is renamed in the system, because
    // the first thread's id equals the pid.
    if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) {
        pthread_setname_np(pthread_self(), name);
    }
}

void fault(const std::string& message, FaultSite where) {
    char name[64] = {0};
    if (report_name[0] != '\0') {
        std::memcpy(name, report_name, sizeof name);
    } else if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
        std::snprintf(name, sizeof name, "<unnamed>");
    }
    // One write, so that a report is never interleaved with another thread's output.
    std::string report = "thread '" + std::string(name) + "' panicked at " + where.file + ":" +
                         std::to_string(where.line) + ":\n" + message + "\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tolvane
