// Stand-in for the embedded page files while the capture page's table is not built: a
// minimal page through the same serving path.
#include <string>

#include "config/assets.h"

namespace tolvane {

AssetResponse serve_asset(std::string_view request_path, std::string_view csp_policy) {
    AssetResponse r;
    std::string path(request_path);
    if (path == "/desktop/index.html" || path == "/desktop/" || path == "/desktop") {
        r.media_type = "text/html";
        r.csp = std::string(csp_policy);
        std::string page =
            "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>Tolvane \xC2\xB7 Quick capture</title></head><body><div id=\"root\"></div>"
            "</body></html>";
        r.body.assign(page.begin(), page.end());
        return r;
    }
    r.status = 500;
    r.error = "asset not found: " + path;
    return r;
}

}  // namespace tolvane
