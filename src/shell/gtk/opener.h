// The system opener: the configured program started with the URL as its one argument.
#pragma once

#include <string_view>

#include "support/result.h"

namespace tolvane::shell::gtk {

// Spawns `program url` (PATH lookup, argument vector, never a shell). Success means the
// program started; the child is reaped by the main loop, its exit status not awaited.
Status spawn_opener(const char* program, std::string_view url);

}  // namespace tolvane::shell::gtk
