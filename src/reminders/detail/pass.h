// run_reminder_pass with the save's file options exposed, for tests that make the folder
// flush fail and for the benchmarks.
#pragma once

#include "reminders/thread.h"
#include "store/file_io.h"

namespace tolvane::reminders::detail {

size_t run_reminder_pass_with(shell::App& app, const LoopClock& clock,
                              const store::ReplaceOptions& options);

}  // namespace tolvane::reminders::detail
