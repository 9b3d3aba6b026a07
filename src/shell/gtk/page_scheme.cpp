/*
 * Serves the local page scheme to WebKit. register_page_scheme installs serve as the handler,
 * which owns a heap copy of the CSP that free_csp deletes when the scheme goes away, and marks the
 * scheme secure and CORS-enabled. Each request's path goes to serve_asset, and the result becomes
 * a response carrying its status, its media type and, when present, a Content-Security-Policy
 * header.
 */
#include "shell/gtk/page_scheme.h"

#include <libsoup/soup.h>

#include "assets/assets.h"
#include "shell/local_pages.h"

namespace tolvane::shell::gtk {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* csp = static_cast<const std::string*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A request without a path is served as the empty path.
    AssetResponse asset = serve_asset(path ? path : "", *csp);

    GBytes* bytes = g_bytes_new(asset.body.data(), asset.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    // The stream holds its own reference to the bytes, and the response holds one to the stream,
    // so each local reference can be dropped at once.
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
    if (!asset.media_type.empty()) {
        webkit_uri_scheme_response_set_content_type(response, asset.media_type.c_str());
    }
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (asset.csp)
        soup_message_headers_append(headers, "Content-Security-Policy", asset.csp->c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

void free_csp(gpointer data) {
    delete static_cast<std::string*>(data);
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, std::string csp) {
    webkit_web_context_register_uri_scheme(context, kPageScheme, serve,
                                           new std::string(std::move(csp)), free_csp);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
}

}  // namespace tolvane::shell::gtk
