// The content-security policy of the pages served from the embedded files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane {

struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};

// The eight directives in order; `analytics_domain` names the analytics service.
std::vector<CspDirective> csp_directives(std::string_view analytics_domain);
// Sources joined by one blank, directives by "; ".
std::string csp_text(const std::vector<CspDirective>& directives);

}  // namespace tolvane
