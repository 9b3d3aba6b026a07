/*
 * Turns a page's posted text into at most one answer. handle() checks the key and builds an
 * Invocation whose respond is wrapped by answer_once. It then decodes the command name, checks the
 * access table and reads the payload. dispatch() either runs a window-shell command from the table
 * here or passes the call to the router. listeners_mutex_ guards the listener sets, the listen
 * hooks and the event answers. Each method that takes it releases it before running hooks or
 * commands, because those may call back into the bridge.
 */
#include "shell/bridge/bridge.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "config/access_table.h"
#include "config/app_context.h"
#include "shell/bridge/message.h"
#include "shell/bridge/page_scripts.h"
#include "shell/invocation_args.h"
#include "shell/window_size.h"
#include "support/json/messages.h"

namespace tolvane::shell {
namespace {

// Escapes everything outside ASCII, so the text is safe inside any script.
std::string js_json(const JsonValue& value) {
    // Invalid UTF-8 is replaced instead of making dump throw.
    return value.dump(-1, ' ', true, JsonValue::error_handler_t::replace);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // expanded again; e.g. replacing "a" with "aa" in "a" gives "aa" and stops.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool same_key(std::string_view a, std::string_view b) {
    // Compares every byte whatever the first difference, so the time says nothing of the key.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    // The loop runs over a's length and pads a shorter b with zero bytes. A length mismatch has
    // already set diff, so "ab" against "abc" is refused even though the bytes compared agree.
    for (size_t i = 0; i < a.size(); ++i)
        diff |=
            static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    return diff == 0;
}

// An event handler's id. A negative integer is refused as the wrong type, not as a value
// out of range as a record's u64 would be.
Result<uint64_t> handler_id(const JsonValue& v) {
    if (!v.is_number_unsigned()) {
        return error(json::invalid_type(json::describe_value(v), json::kExpectU64));
    }
    return v.get<uint64_t>();
}

// A window side in logical pixels, for a window of that scale.
Result<double> window_side_of(const JsonValue& v, int scale, int limit) {
    // !(v >= 0.0) also catches NaN, and isfinite catches infinities; both are refused as the wrong
    // type, not as out-of-range values.
    if (!v.is_number() || !(v >= 0.0) || !std::isfinite(v.get<double>())) {
        return error(json::invalid_type(json::describe_value(v), "a non-negative number"));
    }
    if (!window_side(v.get<double>(), scale, limit)) {
        // The limit is clamped into 0..kMaxWindowSide only for the message text, so a limit above
        // kMaxWindowSide is reported as kMaxWindowSide.
        const int most = std::clamp(limit, 0, kMaxWindowSide);
        return error(json::invalid_value(
            json::describe_value(v),
            "a window side of at most " + std::to_string(most) + " device pixels"));
    }
    return v.get<double>();
}

JsonValue event_message(std::string_view event, const JsonValue& payload) {
    JsonValue message = JsonValue::object();
    message["event"] = std::string(event);
    message["payload"] = payload;
    return message;
}

std::string deliver_script(const JsonValue& message) {
    // The guard makes the script a no-op on a page where the bridge object is absent.
    return "window.__TOLVANE_BRIDGE__&&window.__TOLVANE_BRIDGE__.__deliver(" + js_json(message) +
           ");";
}

// The page hears exactly once, however often the handlers answer.
Respond answer_once(Respond respond) {
    // The flag is shared by every copy of the returned function, so copies handed to several
    // handlers still answer only once in total.
    auto answered = std::make_shared<bool>(false);
    return [answered, respond = std::move(respond)](bool ok, std::string body) {
        if (*answered) return;
        *answered = true;
        respond(ok, std::move(body));
    };
}

}  // namespace

Bridge::Bridge(std::string invoke_key, std::function<bool(Invocation&)> router)
    : invoke_key_(std::move(invoke_key)), router_(std::move(router)) {}

std::vector<std::string> Bridge::page_scripts(std::string_view window_label) const {
    std::string bridge(bridge_script());
    // Each placeholder becomes a quoted JSON string, so the script receives string literals, not
    // bare text.
    replace_all(bridge, "__TOLVANE_KEY__", js_json(invoke_key_));
    replace_all(bridge, "__TOLVANE_LABEL__", js_json(std::string(window_label)));
    replace_all(bridge, "__TOLVANE_HANDLER__", js_json(kMessageHandler));
    std::string notification(notification_script());
    replace_all(notification, "__TEMPLATE_windows__", "false");
    return {std::move(bridge), std::move(notification), std::string(opener_script())};
}

std::string Bridge::event_script(std::string_view event, const JsonValue& payload) {
    return deliver_script(event_message(event, payload));
}

void Bridge::answer_with(std::string window_label, std::string event,
                         std::vector<std::string> commands) {
    std::lock_guard<std::mutex> lk(listeners_mutex_);
    // Entries are only ever appended. Registering the same window and event twice makes
    // delivery_script run both command lists.
    event_answers_.push_back({std::move(window_label), std::move(event), std::move(commands)});
}

std::string Bridge::delivery_script(App& app, const PageCall& page, std::string_view event,
                                    const JsonValue& payload) {
    std::vector<std::string> commands;
    {
        std::lock_guard<std::mutex> lk(listeners_mutex_);
        for (const EventAnswers& entry : event_answers_) {
            // Commands are copied out under the lock, which is released before handle(), because a
            // command such as listen locks listeners_mutex_ again.
            if (entry.window_label == page.window_label && entry.event == event) {
                commands.insert(commands.end(), entry.commands.begin(), entry.commands.end());
            }
        }
    }
    JsonValue message = event_message(event, payload);
    if (!commands.empty()) {
        // Replies given after this returns have nowhere to go.
        auto replies = std::make_shared<JsonValue>(JsonValue::object());
        auto open = std::make_shared<bool>(true);
        for (const std::string& command : commands) {
            PageCall call = page;
            // Each command is sent as a fresh call from the same page, with an empty object
            // payload and the bridge's own key. It therefore passes the same key and access checks
            // as the page's own call.
            call.message = message_text(invoke_key_, command, "{}");
            handle(app, call, [replies, open, command](bool ok, std::string body) {
                // Only answers given synchronously inside handle() are kept, and a command listed
                // twice keeps its later reply.
                if (*open) (*replies)[command] = reply_text(ok, body);
            });
        }
        *open = false;
        // With no synchronous reply, the message carries no answers key at all.
        if (!replies->empty()) message["answers"] = std::move(*replies);
    }
    return deliver_script(message);
}

std::string Bridge::reply_text(bool ok, const std::string& body) {
    // The body is inserted raw and must already be JSON text; an error body is a plain string and
    // is escaped.
    if (ok) return "{\"ok\":true,\"value\":" + body + "}";
    return "{\"ok\":false,\"error\":" + js_json(body) + "}";
}

bool Bridge::listening(std::string_view window_label, std::string_view event) const {
    std::lock_guard<std::mutex> lk(listeners_mutex_);
    auto window = listeners_.find(window_label);
    if (window == listeners_.end()) return false;
    auto ids = window->second.find(event);
    return ids != window->second.end() && !ids->second.empty();
}

Result<std::string> Bridge::listen(const Invocation& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return std::move(event).take_error();
    auto id = read_arg(call, "handler", handler_id);
    if (!id) return std::move(id).take_error();
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard<std::mutex> lk(listeners_mutex_);
        // The set ignores a repeated id, but the hooks for this window and event still run on
        // every listen call.
        listeners_[call.window_label][*event].insert(*id);
        for (const ListenHook& hook : listen_hooks_) {
            if (hook.window_label == call.window_label && hook.event == *event) {
                hooks.push_back(hook.handler);
            }
        }
    }
    // Outside the lock: a hook may send the page an event, which asks listening().
    for (auto& hook : hooks) hook();
    return std::to_string(*id);
}

void Bridge::on_listen(std::string window_label, std::string event, std::function<void()> handler) {
    std::lock_guard<std::mutex> lk(listeners_mutex_);
    listen_hooks_.push_back({std::move(window_label), std::move(event), std::move(handler)});
}

Result<std::string> Bridge::unlisten(const Invocation& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return std::move(event).take_error();
    // The id key here is eventId, not handler as in listen. An unknown window, event or id is not
    // an error and still answers null.
    auto id = read_arg(call, "eventId", handler_id);
    if (!id) return std::move(id).take_error();
    std::lock_guard<std::mutex> lk(listeners_mutex_);
    if (auto window = listeners_.find(call.window_label); window != listeners_.end()) {
        if (auto ids = window->second.find(*event); ids != window->second.end()) {
            ids->second.erase(*id);
            // Emptied event entries are removed, but the window's own entry stays even when it has
            // no events left.
            if (ids->second.empty()) window->second.erase(ids);
        }
    }
    return std::string("null");
}

Result<std::string> Bridge::set_size(const Invocation& call) {
    auto window = call.app->window(call.window_label);
    // A missing window still gets its arguments checked, at scale 1 and the largest allowed side.
    // A bad width is therefore refused before "window not found".
    const int scale = window ? window->scale_factor() : 1;
    // Larger than the screen, the web view cannot draw, and the window system may end the
    // program over it.
    const DeviceSize room =
        window ? window->largest_size() : DeviceSize{kMaxWindowSide, kMaxWindowSide};
    auto width = read_arg(call, "width",
                          [&](const JsonValue& v) { return window_side_of(v, scale, room.width); });
    if (!width) return std::move(width).take_error();
    auto height = read_arg(
        call, "height", [&](const JsonValue& v) { return window_side_of(v, scale, room.height); });
    if (!height) return std::move(height).take_error();
    if (!window) return error("window not found");
    if (Status done = window->set_size(*width, *height); !done) return std::move(done).take_error();
    return std::string("null");
}

Result<std::string> Bridge::start_dragging(const Invocation& call) {
    auto window = call.app->window(call.window_label);
    if (!window) return error("window not found");
    if (Status done = window->start_dragging(); !done) return std::move(done).take_error();
    return std::string("null");
}

Result<std::string> Bridge::permission_granted(const Invocation&) {
    // Notification permission is always reported granted; nothing is asked of the system.
    return std::string("true");
}

Result<std::string> Bridge::request_permission(const Invocation&) {
    return std::string("\"granted\"");
}

void Bridge::handle(App& app, const PageCall& call, Respond respond) {
    const BridgeMessage message = split_message(call.message);
    // A wrong or missing key is dropped without a word: nothing is run, nothing answered,
    // and the key is never written anywhere.
    if (!same_key(message.key, invoke_key_)) return;

    // Exactly one answer from here on, whatever the handlers below do.
    Invocation invocation = invocation_for(app, call, answer_once(std::move(respond)));
    // Each step runs only if the previous one passed, so the first failure is the answer and the
    // later steps are skipped.
    Status admitted = decode_command(message, invocation);
    // A command the page may not call is refused before its arguments are read.
    if (admitted) admitted = check_access(app, call, invocation.command);
    if (admitted) admitted = read_payload(message, invocation);
    // A refusal answers through the wrapped respond, so dispatch never runs and nothing answers
    // twice.
    if (!admitted) return invocation.respond(false, admitted.error());
    dispatch(invocation);
}

Invocation Bridge::invocation_for(App& app, const PageCall& call, Respond once) {
    Invocation invocation;
    invocation.window_label = call.window_label;
    invocation.webview_label = call.webview_label;
    invocation.app = &app;
    invocation.respond = std::move(once);
    return invocation;
}

Status Bridge::decode_command(const BridgeMessage& message, Invocation& invocation) {
    if (!message.has_command) return error("invalid bridge message: no command name");
    invocation.command = std::string(message.command);
    return ok_status();
}

Status Bridge::check_access(App& app, const PageCall& call, const std::string& command) {
    // A local page's URL is blanked, so the access table sees only that the call is local.
    CallOrigin origin{call.page.local, call.page.local ? std::string() : call.page.url};
    if (access_allows(app.context().access, command, origin, call.window_label,
                      call.webview_label)) {
        return ok_status();
    }
    return error("Command " + command + " not allowed by ACL");
}

Bridge::ShellCommand Bridge::shell_command(std::string_view name) {
    static constexpr std::pair<std::string_view, ShellCommand> kShellCommands[] = {
        {"plugin:event|listen", &Bridge::listen},
        {"plugin:event|unlisten", &Bridge::unlisten},
        {"plugin:window|set_size", &Bridge::set_size},
        {"plugin:window|start_dragging", &Bridge::start_dragging},
        {"plugin:notification|is_permission_granted", &Bridge::permission_granted},
        {"plugin:notification|request_permission", &Bridge::request_permission},
    };
    // A linear search over the six window-shell commands; nullptr tells dispatch to try the
    // router.
    for (const auto& [command, body] : kShellCommands) {
        if (command == name) return body;
    }
    return nullptr;
}

void Bridge::dispatch(Invocation& invocation) {
    const ShellCommand body = shell_command(invocation.command);
    if (body == nullptr) {
        // The router returns false for names it does not know, and an absent router is treated the
        // same way.
        if (!router_ || !router_(invocation)) {
            invocation.respond(false, "Command " + invocation.command + " not found");
        }
        return;
    }
    Result<std::string> answer = (this->*body)(invocation);
    if (!answer) return invocation.respond(false, answer.error());
    invocation.respond(true, std::move(*answer));
}

}  // namespace tolvane::shell
