/*
 * Applies a window's navigation guard to URL texts and tracks a window's active and committed page
 * addresses; the committed one decides who sends calls.
 */
#include "shell/navigation.h"

#include "shell/local_pages.h"
#include "support/url/url.h"

namespace tolvane::shell {

bool navigation_allowed(const NavigationGuard& guard, std::string_view url_text) {
    if (!guard) return true;
    auto url = parse_url(url_text);
    return !url || guard(*url);
}

void PageTracker::navigation_started(std::string uri) {
    active_ = std::move(uri);
}

void PageTracker::load_committed(std::string uri) {
    active_ = uri;
    committed_ = std::move(uri);
}

CallOrigin PageTracker::sender() const {
    const bool local = is_local_page(committed_);
    // A local page sends with an empty URL, and any other page with its committed address.
    return CallOrigin{local, local ? std::string() : committed_};
}

}  // namespace tolvane::shell
