/*
 * Assembles the process-wide context: the built-in configuration, the access table resolved from
 * its capabilities against the permission manifests, and a copy of the embedded window icon bytes.
 */
#include "config/app_context.h"

#include "assets/icons.h"
#include "config/capabilities.h"
#include "support/fault.h"

namespace tolvane {

AppContext build_app_context() {
    AppContext context;
    context.config = make_built_in_config();
    auto table = resolve_access_table(context.config.security.capabilities, permission_manifests());
    if (!table) fault("the access table does not resolve: " + table.error());
    context.access = std::move(*table);
    auto icon = app_icon_png();
    context.window_icon_png.assign(icon.begin(), icon.end());
    return context;
}

}  // namespace tolvane
