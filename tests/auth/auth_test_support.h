// A fake application whose first window is the planner window on a given origin.
#pragma once

#include <memory>
#include <string>

#include "config/app_context.h"
#include "shell/fake/fake_shell.h"

namespace tolvane::auth::testing {

inline std::shared_ptr<AppContext> planner_context(WindowPage page) {
    auto context = std::make_shared<AppContext>();
    WindowDescription planner;
    planner.label = "main";
    planner.url = std::move(page);
    context->config.windows = {planner};
    return context;
}

inline std::shared_ptr<AppContext> planner_context(const std::string& url) {
    return planner_context(WindowPage{true, url});
}

}  // namespace tolvane::auth::testing
