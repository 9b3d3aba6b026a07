// A subset of the WHATWG URL Pattern standard: per component either a literal, "*", or a
// literal with "*" wildcards. Other pattern syntax (named groups, regexp groups,
// modifiers) is refused when compiling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"
#include "support/url/url.h"

namespace tolvane {

struct UrlPatternInit {
    std::optional<std::string> protocol, username, password, hostname, port, pathname, search, hash;
};

struct UrlPattern {
    // Each component compiled as a glob over the canonical component text; an absent
    // component matches anything.
    std::string protocol, username, password, hostname, port, pathname, search, hash;
};

// Parses a constructor string ("https://tolvane.app/*") into its components, as the
// standard's constructor-string parser does for the supported syntax (no base URL).
Result<UrlPatternInit> parse_url_pattern_string(std::string_view text);
// Compiles components (missing ones become "*", a hostname without port gives the empty
// port, which matches only the scheme's default).
Result<UrlPattern> compile_url_pattern(const UrlPatternInit& init);
bool url_pattern_test(const UrlPattern& pattern, const Url& url);

}  // namespace tolvane
