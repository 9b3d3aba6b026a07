// The capture page's built files, compiled into the program Brotli-compressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The uncompressed bytes of the file at `path` ("/desktop/index.html"), decompressed anew
// on every call; nothing when the path is not in the table or does not decode.
std::optional<std::vector<uint8_t>> lookup_asset(std::string_view path);

// The script hashes ("sha256-<base64>", ascending) followed by the page's own inline-script
// hashes (none for the capture page).
std::vector<std::string> asset_csp_hashes(std::string_view html_path);

struct AssetResponse {
    int status = 200;                // 500 with an empty body when not found
    std::string media_type;          // "text/html", "text/javascript", ...
    std::optional<std::string> csp;  // Content-Security-Policy for HTML pages
    std::vector<uint8_t> body;
    std::string error;  // "asset not found: <path>" when status is 500
};

// Serves one request path of the local page scheme: trailing '/' dropped, the three
// fallbacks, media type by extension or content, the policy header for HTML with the
// script hashes appended to "script-src".
AssetResponse serve_asset(std::string_view request_path, std::string_view csp_policy);

}  // namespace tolvane
