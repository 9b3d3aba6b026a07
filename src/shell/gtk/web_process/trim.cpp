// Loaded by WebKit into the web process (the shell points WebKit at this module's folder).
// A page's load and first layouts free much of what they allocated from the system heap;
// glibc keeps those pages for reuse that an idle page rarely makes. A while after each
// document has loaded, they go back to the system.
#include <malloc.h>
#include <webkit2/webkit-web-extension.h>

namespace {

constexpr guint kTrimAfterLoadSeconds = 5;
guint pending_trim = 0;

void trim_soon() {
    if (pending_trim != 0) return;  // one trim for loads close together
    pending_trim = g_timeout_add_seconds(
        kTrimAfterLoadSeconds,
        [](gpointer) -> gboolean {
            pending_trim = 0;
            malloc_trim(0);
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created",
                     G_CALLBACK(+[](WebKitWebExtension*, WebKitWebPage* page, gpointer) {
                         g_signal_connect(
                             page, "document-loaded",
                             G_CALLBACK(+[](WebKitWebPage*, gpointer) { trim_soon(); }), nullptr);
                     }),
                     nullptr);
}
