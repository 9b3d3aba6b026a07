// The program's own pages, served by the shells under a local scheme: where a window
// description's page is loaded from, and whether an address is one of them.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {
struct WindowDescription;
}

namespace tolvane::shell {

// The local page scheme serving the embedded page files: "app://localhost/<path>".
inline constexpr const char* kPageScheme = "app";
inline constexpr const char* kPageHost = "localhost";

// The URL a window description loads: external as is, application pages under the local
// page scheme.
std::string page_address(const WindowDescription& description);
// True for pages served by the local page scheme.
bool is_local_page(std::string_view uri);

}  // namespace tolvane::shell
