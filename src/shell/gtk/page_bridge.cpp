// Page calls arrive as script messages with reply; the reply is the bridge's text, or none
// for a call the bridge dropped (WebKit then settles the promise with undefined).
#include "shell/gtk/page_bridge.h"

#include <memory>

#include "shell/bridge/bridge.h"
#include "shell/gtk/app.h"
#include "shell/gtk/window.h"

namespace tolvane::shell::gtk {

namespace {

// Keeps the reply and its script context alive until the bridge answers.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
    void answer(const std::string& text) {
        GBytes* bytes = g_bytes_new(text.data(), text.size());
        JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
        g_bytes_unref(bytes);
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
    }
};

// The bridge script posts text only; anything else carries no key and is dropped. Turning a
// page's object into text could run the page's own code (toJSON, getters).
std::string posted_text(JSCValue* value) {
    if (!jsc_value_is_string(value)) return {};
    char* text = jsc_value_to_string(value);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto* window = static_cast<GtkWebWindow*>(data);
    GtkApp* app = &window->app();
    PageCall call;
    call.message = posted_text(value);
    call.window_label = window->label();
    call.webview_label = window->webview_label();
    call.page = window->page().sender();

    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    app->bridge().handle(*app, call, [app, pending](bool ok, std::string body) {
        std::string text = Bridge::reply_text(ok, body);
        if (app->is_main_thread()) {
            pending->answer(text);
        } else {
            (void)app->dispatch([pending, text] { pending->answer(text); });
        }
    });
    return TRUE;
}

}  // namespace

WebKitUserContentManager* make_bridge_content(GtkApp& app, GtkWebWindow& window) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    for (const std::string& source : app.bridge().page_scripts(window.label())) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    std::string signal =
        std::string("script-message-with-reply-received::") + Bridge::kMessageHandler;
    g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), &window);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, Bridge::kMessageHandler, nullptr);
    return content;
}

}  // namespace tolvane::shell::gtk
