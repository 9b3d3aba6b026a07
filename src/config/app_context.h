// What build_app_context produces on the configuration thread and the shell keeps for the
// life of the process.
#pragma once

#include <cstdint>
#include <vector>

#include "config/access_table.h"
#include "config/built_in_config.h"

namespace tolvane {

struct AppContext {
    BuiltInConfig config;
    AccessTable access;
    // The default window icon: the PNG bytes of icons/icon.png, decoded by the shell.
    std::vector<uint8_t> window_icon_png;
};

// Builds the whole record; constants that do not parse are a fault (the process ends).
AppContext build_app_context();

}  // namespace tolvane
