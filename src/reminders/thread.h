// The reminder thread: every 15 seconds, record due reminders as fired, then post them.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/shell.h"

namespace tolvane::reminders {

// The clock and the sleep of the loop; tests give fast fakes.
struct LoopClock {
    std::function<uint64_t()> now;                // now_ms by default
    std::function<void(unsigned seconds)> sleep;  // resumes after signals by default
};
LoopClock system_loop_clock();

// One pass (account, due jobs, record, post). Returns the number of notifications posted.
size_t run_reminder_pass(shell::App& app, const LoopClock& clock);
// Passes forever: the first at once, then one every 15 seconds.
[[noreturn]] void run_reminder_loop(shell::App& app, LoopClock clock);
// Starts the loop on a detached thread with the default stack; a failed start is a fault
// ("failed to spawn thread").
void start_reminder_thread(shell::App& app);

// "Tolvane" and the body chosen by the record's locale ("pl", "de", "es", else English).
const char* reminder_body(std::string_view locale);

}  // namespace tolvane::reminders
