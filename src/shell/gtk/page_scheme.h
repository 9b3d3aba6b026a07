// The local page scheme: the embedded page files served to the capture window.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tolvane::shell::gtk {

// Registers kPageScheme on the context as a secure, CORS-enabled scheme answering with
// serve_asset under the given content-security policy.
void register_page_scheme(WebKitWebContext* context, std::string csp);

}  // namespace tolvane::shell::gtk
