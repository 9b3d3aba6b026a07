// run_reminder_pass with the save's file options exposed, for tests that make the folder
// flush fail and for the benchmarks.
#pragma once

#include "files/file_io.h"
#include "reminders/thread.h"

namespace tolvane::reminders::detail {

size_t run_reminder_pass_with(shell::App& app, const LoopClock& clock,
                              const files::ReplaceOptions& options);

}  // namespace tolvane::reminders::detail
