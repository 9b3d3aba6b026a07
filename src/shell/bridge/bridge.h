// The command bridge, shared by both shells: the page-side scripts, the per-call check
// (key, access table) and the window-shell commands open to pages; the program's own
// commands go on to the router.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tolvane::shell {

// One message posted by the page-side script, with what the shell knows of its sender.
struct PageCall {
    std::string message_json;  // {"key":..,"cmd":..,"args":..} as the page script posts it
    std::string window_label;
    std::string webview_label;
    bool page_is_local = false;  // the view's current page came from the local page scheme
    std::string page_url;        // the view's current URL
};

using Respond = std::function<void(bool ok, std::string body)>;

class Bridge {
public:
    Bridge(std::string invoke_key, std::function<bool(Invocation&)> router);

    // Scripts for every page's top frame, in order, before the page's own scripts.
    std::vector<std::string> page_scripts(std::string_view window_label) const;

    // Handles one call. `respond` is called exactly once, except for a call whose key is
    // missing or wrong: that one is dropped without an answer.
    void handle(App& app, const PageCall& call, Respond respond);

    // JavaScript that delivers an event to a page ({event, payload} to its listeners).
    static std::string event_script(std::string_view event, const JsonValue& payload);

private:
    std::string invoke_key_;
    std::function<bool(Invocation&)> router_;
};

}  // namespace tolvane::shell
