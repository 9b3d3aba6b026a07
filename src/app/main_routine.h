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

}  // namespace tolvane::app
