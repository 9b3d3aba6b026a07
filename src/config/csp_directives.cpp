#include "config/csp_directives.h"

namespace tolvane {

std::vector<CspDirective> csp_directives(std::string_view analytics_domain) {
    const std::string analytics = "https://*." + std::string(analytics_domain);
    // The two bridge endpoints of connect-src: the ipc: scheme and its http form on a
    // subdomain of localhost.
    return {
        {"default-src", {"'self'"}},
        {"script-src", {"'self'", analytics}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
        {"img-src", {"'self'", "data:"}},
        {"connect-src", {"ipc:", "http://ipc.localhost", analytics}},
        {"worker-src", {"'self'", "blob:"}},
        {"object-src", {"'none'"}},
        {"base-uri", {"'self'"}},
    };
}

std::string csp_text(const std::vector<CspDirective>& directives) {
    std::string out;
    for (size_t i = 0; i < directives.size(); ++i) {
        if (i != 0) out += "; ";
        out += directives[i].name;
        for (const std::string& source : directives[i].sources) out += " " + source;
    }
    return out;
}

}  // namespace tolvane
