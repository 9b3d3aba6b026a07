// Entry points of the URL parser with a state override, for URL pattern canonicalisation.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::url_detail {

// The path of "https://dummy.invalid/" after parsing value from the path start state with
// a state override ("?" and "#" are path characters there).
std::string canonical_special_path(std::string_view value);

}  // namespace tolvane::url_detail
