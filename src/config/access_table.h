// Which page may call which command: the resolved access table and the check the command
// bridge makes at every call.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/url/url_pattern.h"

namespace tolvane {

struct CallOrigin {
    bool local = false;  // the calling page came from the local page scheme
    std::string url;     // the page's current URL (remote calls)
};

struct CommandGrant {
    std::vector<std::string> window_patterns;   // glob patterns
    std::vector<std::string> webview_patterns;  // glob patterns
    bool local = false;                         // accepts local calls; else remote:
    std::string pattern_text;                   // remote URL pattern text
    UrlPattern pattern;                         // compiled
};

struct AccessTable {
    std::map<std::string, std::vector<CommandGrant>> allowed;  // by command key
    std::map<std::string, std::vector<CommandGrant>> denied;   // empty in this build
};

// True when a grant under `command_key` accepts the origin and the window (or web view)
// label.
bool access_allows(const AccessTable& table, std::string_view command_key, const CallOrigin& origin,
                   std::string_view window_label, std::string_view webview_label);

}  // namespace tolvane
