// The reminder thread: a detached thread that runs a pass every 15 seconds for the life of
// the process.
#include "reminders/thread.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "shell/state_registry.h"
#include "support/clock.h"

namespace tolvane::reminders {
namespace {

constexpr unsigned kPassIntervalSeconds = 15;

// A sleep cut short by a signal goes on for the time that remained.
void sleep_seconds(unsigned seconds) {
    timespec left{static_cast<time_t>(seconds), 0};
    while (::nanosleep(&left, &left) != 0) {
        if (errno != EINTR) shell::fault("reminder thread: sleep failed");
    }
}

}  // namespace

LoopClock system_loop_clock() {
    return LoopClock{[] { return now_ms(); }, sleep_seconds};
}

void run_reminder_loop(shell::App& app, LoopClock clock) {
    for (;;) {
        (void)run_reminder_pass(app, clock);
        clock.sleep(kPassIntervalSeconds);
    }
}

void start_reminder_thread(shell::App& app) {
    try {
        std::thread([&app] { run_reminder_loop(app, system_loop_clock()); }).detach();
    } catch (const std::system_error& e) {
        shell::fault(std::string("failed to spawn thread: ") + e.what());
    }
}

}  // namespace tolvane::reminders
