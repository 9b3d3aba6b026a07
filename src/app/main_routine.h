// Process entry and the assembly of the application.
#pragma once

#include "shell/shell.h"

namespace tolvane::app {

// Before the main routine: name the thread "main", reopen closed standard descriptors on
// /dev/null, ignore SIGPIPE.
void prepare_process();

// The main routine: invoke_key, the five services in order, the handlers, the
// configuration built on an 8 MiB thread, build (a second launch ends here with 0), run.
// Returns the exit code of the loop; failures end the process as their messages say.
int run_main(shell::Backend& backend);

// Ends the process with `code` once the loop is over, tearing nothing down: the detached
// reminder thread may be inside a pass that uses the application and its state until the
// very end. Standard streams are flushed first.
[[noreturn]] void end_process(int code);

}  // namespace tolvane::app
