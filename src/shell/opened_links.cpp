/*
 * Reads the deep-link schemes from the configuration and picks the matching links out of a
 * launch's arguments as JSON array text.
 */
#include "shell/opened_links.h"

#include "config/app_context.h"
#include "support/json/writer.h"
#include "support/url/url.h"

namespace tolvane::shell {

std::vector<std::string> configured_link_schemes(const AppContext& context) {
    std::vector<std::string> out;
    const JsonValue& services = context.config.services;
    if (!services.is_object() || !services.contains("deep-link")) return out;
    const JsonValue& deep = services["deep-link"];
    if (!deep.is_object() || !deep.contains("desktop")) return out;
    const JsonValue& desktop = deep["desktop"];
    if (!desktop.is_object() || !desktop.contains("schemes")) return out;
    for (const JsonValue& s : desktop["schemes"]) {
        // Entries that are not strings are skipped, so ["myapp", 3] yields only "myapp".
        if (s.is_string()) out.push_back(s.get<std::string>());
    }
    return out;
}

std::optional<std::string> opened_links_payload(const std::vector<std::string>& schemes,
                                                const std::vector<std::string>& args) {
    if (schemes.empty()) return std::nullopt;
    JsonValue urls = JsonValue::array();
    for (size_t i = 1; i < args.size(); ++i) {  // args[0] is the program
        auto url = parse_url(args[i]);
        if (!url) continue;
        // Matching is exact string equality with the parsed scheme, and the argument's own text,
        // not a rebuilt URL, goes into the list.
        for (const std::string& scheme : schemes) {
            if (url->scheme == scheme) {
                urls.push_back(args[i]);
                break;
            }
        }
    }
    if (urls.empty()) return std::nullopt;
    return to_json(urls);
}

}  // namespace tolvane::shell
