#include <string_view>

#include "auth/commands.h"
#include "build_settings.h"
#include "support/url/url.h"

namespace tolvane::auth {

namespace {

bool is_billing_host(const std::optional<std::string>& host) {
    if (!host) return false;
    for (std::string_view allowed : build_settings::kBillingHosts) {
        // An unset setting must never match a URL's host.
        if (!allowed.empty() && *host == allowed) return true;
    }
    return false;
}

}  // namespace

Result<std::string> open_billing(shell::App& app, const std::string& url) {
    auto parsed = parse_url(url);
    if (!parsed || parsed->scheme != "https" || !is_billing_host(parsed->host)) {
        return error("billing_url_invalid");
    }
    // The normalised form goes to the browser, never the page's own text.
    if (!app.open_url(serialize_url(*parsed))) return error("browser_unavailable");
    return std::string("null");
}

}  // namespace tolvane::auth
