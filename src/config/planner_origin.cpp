#include "config/planner_origin.h"

namespace tolvane {

Result<std::string> planner_origin(const AppContext& context) {
    const auto& windows = context.config.windows;
    if (windows.empty() || !windows.front().url.external) return error("planner_origin_missing");
    auto url = parse_url(windows.front().url.url);
    if (!url) return error("planner_origin_missing");
    std::string origin = origin_ascii(*url);
    // An opaque origin would make the guard accept every about:, data: and similar page,
    // since they all serialise as "null".
    if (origin == "null") return error("planner_origin_missing");
    return origin;
}

bool is_planner_origin(const std::string& origin, const Url& url) {
    if (origin == "null") return false;
    return origin_ascii(url) == origin;
}

}  // namespace tolvane
