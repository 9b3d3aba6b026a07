// The hosted planner's origin, taken from the first configured window.
#pragma once

#include <string>

#include "config/app_context.h"
#include "support/result.h"
#include "support/url/url.h"

namespace tolvane {

// "https://host[:port]" of the first window's external URL; "planner_origin_missing".
Result<std::string> planner_origin(const AppContext& context);
bool is_planner_origin(const std::string& origin, const Url& url);

}  // namespace tolvane
