// The one entry point of the pages into the program's own commands.
#pragma once

#include "shell/shell.h"

namespace tolvane {

// Matches the sixteen command names, takes their arguments in declared order (refusing in
// the bridge's wording), runs the body and answers exactly once. False for any other name
// (the bridge then answers "Command <name> not found").
bool route_command(shell::Invocation& invocation);

}  // namespace tolvane
