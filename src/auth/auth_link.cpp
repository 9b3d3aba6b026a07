#include <optional>
#include <vector>

#include "app/windows.h"
#include "auth/commands.h"
#include "support/json/value.h"
#include "support/token.h"
#include "support/url/url.h"

namespace tolvane::auth {

namespace {

constexpr size_t kCodeLength = 43;

// Every entry must be a string holding an absolute URL; one bad entry spoils the event.
std::optional<std::vector<Url>> parse_link_list(const std::string& payload_json) {
    auto payload = parse_json(payload_json);
    if (!payload || !payload->is_array()) return std::nullopt;
    std::vector<Url> urls;
    for (const auto& entry : *payload) {
        if (!entry.is_string()) return std::nullopt;
        auto url = parse_url(entry.get_ref<const std::string&>());
        if (!url) return std::nullopt;
        urls.push_back(std::move(*url));
    }
    return urls;
}

// The sign-in code of a returning link, or nothing when the link is not one.
std::optional<std::string> auth_code(const Url& url) {
    // Hosts of a non-special scheme keep their case, so "AUTH" is another host.
    if (url.scheme != "tolvane" || url.host != "auth" || !url.query) return std::nullopt;
    for (auto& pair : parse_form_urlencoded(*url.query)) {
        if (pair.name != "code") continue;
        // The first code decides, valid or not.
        if (!is_valid_token(pair.value, kCodeLength, kCodeLength)) return std::nullopt;
        return std::move(pair.value);
    }
    return std::nullopt;
}

}  // namespace

void handle_auth_link(shell::App& app, const std::string& payload_json) {
    auto urls = parse_link_list(payload_json);
    if (!urls) return;
    for (const auto& url : *urls) {
        auto code = auth_code(url);
        if (!code) continue;
        (void)app::show_window(app, app::kPlannerLabel);
        (void)app.emit_to(app::kPlannerLabel, "desktop-auth-code", JsonValue(*code));
    }
}

std::function<void(const std::string&)> call_auth_link_handler(shell::App& app) {
    return [&app](const std::string& payload_json) { handle_auth_link(app, payload_json); };
}

}  // namespace tolvane::auth
