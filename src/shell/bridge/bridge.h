// The command bridge, shared by both shells: the page-side scripts, the per-call check
// (key, access table) and the window-shell commands open to pages; the program's own
// commands go on to the router.
//
// Transport: the page script posts one text (message.h) to the script message handler
// kMessageHandler (window.webkit.messageHandlers.<name>.postMessage), which must be
// registered as a handler with reply: postMessage returns a Promise of the reply. The
// reply is the text reply_text() makes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/access_table.h"
#include "shell/shell.h"

namespace tolvane::shell {

struct BridgeMessage;

// One message posted by the page-side script, with what the shell knows of its sender.
struct PageCall {
    std::string message;  // the text the page script posts (message.h)
    std::string window_label;
    std::string webview_label;
    // The page that posted it: the committed one, not a pending navigation's (the window's
    // PageTracker); its URL counts only when it is not local.
    CallOrigin page;
};

using Respond = std::function<void(bool ok, std::string body)>;

class Bridge {
  public:
    // The name of the script message handler the page script posts to.
    static constexpr const char* kMessageHandler = "tolvane";

    Bridge(std::string invoke_key, std::function<bool(Invocation&)> router);

    // Scripts for every page's top frame, in order, before the page's own scripts: the
    // bridge itself, the notification replacement, the link opener.
    std::vector<std::string> page_scripts(std::string_view window_label) const;

    // Handles one call: decode, key and access check, dispatch. `respond` is called exactly
    // once, except for a call whose key is missing or wrong: that one is dropped without an
    // answer.
    void handle(App& app, const PageCall& call, Respond respond);

    // True when the page of that window listens to the event ("plugin:event|listen"). The
    // shells evaluate event_script only for listening pages.
    bool listening(std::string_view window_label, std::string_view event) const;
    // Calls `handler` each time the page of that window starts listening to the event, once
    // the listener is recorded and before the page is answered (the thread of handle()).
    void on_listen(std::string window_label, std::string event, std::function<void()> handler);

    // JavaScript that delivers an event to a page ({event, payload} to its listeners).
    static std::string event_script(std::string_view event, const JsonValue& payload);

    // Each later delivery of `event` to the page of `window_label` carries the replies of
    // `commands`, made when the event is sent: handle() of a call without arguments from
    // that page, so the key, the access table and the router answer as for the page's own
    // call. A call of one of them without arguments that a listener of that delivery makes
    // takes its reply (once) instead of posting. A command the router answers later is
    // left out.
    void answer_with(std::string window_label, std::string event,
                     std::vector<std::string> commands);
    // event_script, with the replies answer_with asked for (main thread: they run commands).
    std::string delivery_script(App& app, const PageCall& page, std::string_view event,
                                const JsonValue& payload);

    // The text a shell hands back as the reply of postMessage: {"ok":true,"value":<body>}
    // (body is JSON text) or {"ok":false,"error":"<body>"}.
    static std::string reply_text(bool ok, const std::string& body);

  private:
    // A window-shell command: its answer as JSON text, or the error text.
    using ShellCommand = Result<std::string> (Bridge::*)(const Invocation&);

    // The steps of handle(): decode the command name, check it against the access table
    // ("Command X not allowed by ACL"), read the arguments, dispatch.
    static Invocation invocation_for(App& app, const PageCall& call, Respond once);
    static Status decode_command(const BridgeMessage& message, Invocation& invocation);
    static Status check_access(App& app, const PageCall& call, const std::string& command);
    // A permitted call: the window-shell commands here, the program's own in the router.
    void dispatch(Invocation& invocation);
    static ShellCommand shell_command(std::string_view name);  // nullptr: not the shell's

    Result<std::string> listen(const Invocation& call);
    Result<std::string> unlisten(const Invocation& call);
    Result<std::string> set_size(const Invocation& call);
    Result<std::string> start_dragging(const Invocation& call);
    Result<std::string> permission_granted(const Invocation& call);
    Result<std::string> request_permission(const Invocation& call);

    std::string invoke_key_;
    std::function<bool(Invocation&)> router_;
    mutable std::mutex listeners_mutex_;
    // window label -> event -> listener ids the page gave
    std::map<std::string, std::map<std::string, std::set<uint64_t>, std::less<>>, std::less<>>
        listeners_;
    struct ListenHook {
        std::string window_label, event;
        std::function<void()> handler;
    };
    std::vector<ListenHook> listen_hooks_;  // under listeners_mutex_
    struct EventAnswers {
        std::string window_label, event;
        std::vector<std::string> commands;
    };
    std::vector<EventAnswers> event_answers_;  // under listeners_mutex_
};

}  // namespace tolvane::shell
