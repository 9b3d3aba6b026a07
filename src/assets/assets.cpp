/*
 * Serves embedded files. lookup_asset finds a table entry and Brotli-decodes its stored bytes to
 * the recorded raw size. serve_asset tries up to four candidate paths per request and picks a
 * media type from the extension or the PNG signature. For HTML pages it inserts CSP nonces into
 * both page and policy, using script hashes from the table, which are the same for every page.
 */
#include "assets/assets.h"

#include <algorithm>
#include <array>
#include <span>

#include "assets/brotli_decode.h"
#include "assets/csp_nonces.h"
#include "assets/table.h"

namespace tolvane {
namespace {

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The extension wins over content; the PNG signature is checked only when no extension matches.
// For example, "/logo" with PNG bytes is image/png, while other unmatched bytes are
// application/octet-stream.
std::string media_type(std::string_view path, const std::vector<uint8_t>& body) {
    if (ends_with(path, ".html")) return "text/html";
    if (ends_with(path, ".js")) return "text/javascript";
    if (ends_with(path, ".css")) return "text/css";
    static constexpr std::array<uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (body.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), body.begin())) {
        return "image/png";
    }
    return "application/octet-stream";
}

// Adds a leading slash so candidates match table paths, for example "app" becomes "/app".
std::string rooted(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    return "/" + std::string(path);
}

}  // namespace

std::optional<std::vector<uint8_t>> lookup_asset(std::string_view path) {
    const asset_table::Entry* entry = asset_table::find(path);
    if (!entry) return std::nullopt;
    // Decodes on every call. An unknown path yields an empty optional; otherwise the result is
    // whatever brotli_decode returns.
    return brotli_decode(std::span(entry->data, entry->stored_size), entry->raw_size);
}

std::vector<std::string> asset_csp_hashes(std::string_view /*html_path*/) {
    // The capture page has no inline scripts, so no page adds hashes of its own.
    std::vector<std::string> out;
    out.reserve(asset_table::kScriptHashCount);
    for (std::size_t i = 0; i < asset_table::kScriptHashCount; ++i) {
        out.emplace_back(asset_table::kScriptHashes[i]);
    }
    return out;
}

AssetResponse serve_asset(std::string_view request_path, std::string_view csp_policy) {
    std::string path(request_path);
    // Removes only one trailing slash: "/app/" becomes "/app", and "/" becomes "", which then
    // becomes "index.html".
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) path = "index.html";

    // For "/app" the order is "/app", "/app.html", "/app/index.html", then "/index.html". Any path
    // without its own match serves the root page if it exists.
    const std::array<std::string, 4> candidates = {rooted(path), rooted(path + ".html"),
                                                   rooted(path + "/index.html"), "/index.html"};
    for (const std::string& candidate : candidates) {
        std::optional<std::vector<uint8_t>> body = lookup_asset(candidate);
        if (!body) continue;
        AssetResponse response;
        response.media_type = media_type(candidate, *body);
        if (response.media_type == "text/html") {
            // The page is copied into a string so apply_csp_nonces can edit it, then copied back
            // into the body.
            std::string page(body->begin(), body->end());
            CspSources sources{asset_csp_hashes(candidate), {}};
            response.csp = apply_csp_nonces(csp_policy, page, sources, random_nonce);
            body->assign(page.begin(), page.end());
        }
        response.body = std::move(*body);
        return response;
    }
    // Reached only when "/index.html" is absent too. Status is 500, and the error names the path
    // after slash trimming.
    AssetResponse missing;
    missing.status = 500;
    missing.error = "asset not found: " + path;
    return missing;
}

}  // namespace tolvane
