/*
 * Maps window descriptions to the addresses they load and recognises addresses of the local page
 * scheme.
 */
#include "shell/local_pages.h"

#include "config/window_description.h"
#include "support/url/url.h"

namespace tolvane::shell {

std::string page_address(const WindowDescription& description) {
    if (description.url.external) return description.url.url;
    std::string path = description.url.url;
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    return std::string(kPageScheme) + "://" + kPageHost + path;
}

bool is_local_page(std::string_view uri) {
    auto url = parse_url(uri);
    return url && url->scheme == kPageScheme && url->host && *url->host == kPageHost;
}

}  // namespace tolvane::shell
