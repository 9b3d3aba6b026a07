// Which of a launch's arguments are links of the program's own schemes, as the payload of
// "deep-link://new-url". Both shells hand links on this way, from the first launch and from
// a later one that handed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvane {
struct AppContext;
}

namespace tolvane::shell {

// The link-opening service's schemes in the configuration ({"deep-link":{"desktop":
// {"schemes":[..]}}}); none when the setting is missing.
std::vector<std::string> configured_link_schemes(const AppContext& context);

// The JSON list of the arguments after the program's path that parse as URLs of one of
// `schemes`, in order; nothing when there is none.
std::optional<std::string> opened_links_payload(const std::vector<std::string>& schemes,
                                                const std::vector<std::string>& args);

}  // namespace tolvane::shell
