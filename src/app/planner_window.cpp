/*
 * Creates the first configured window with a navigation guard that admits only URLs of the planner
 * origin derived from the app context. An origin error is returned before any window is made.
 */
#include <utility>

#include "app/setup.h"
#include "config/app_context.h"
#include "config/planner_origin.h"

namespace tolvane::app {

Status create_planner_window(shell::App& app) {
    auto origin = planner_origin(app.context());
    if (!origin) return std::move(origin).take_error();
    // The guard owns the moved origin, so it stays valid for as long as the window keeps the
    // guard.
    shell::NavigationGuard guard = [own = std::move(*origin)](const Url& url) {
        return is_planner_origin(own, url);
    };
    return app.create_window(app.context().config.windows.front(), std::move(guard));
}

}  // namespace tolvane::app
