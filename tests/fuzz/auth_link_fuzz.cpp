// Feeds arbitrary payloads to the opened-link handler, both as the raw event payload and
// wrapped as a one-link list. Whatever arrives, the only effect allowed is the planner
// window being shown and "desktop-auth-code" events carrying a 43-byte token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "auth/commands.h"
#include "shell/fake/fake_shell.h"
#include "support/token.h"

namespace {

void check_events(tolvane::shell::fake::FakeApp& app) {
    for (const auto& sent : app.sent_events()) {
        if (sent.label != "main" || sent.event != "desktop-auth-code") std::abort();
        const std::string& payload = sent.payload_json;
        if (payload.size() != 45 || payload.front() != '"' || payload.back() != '"') std::abort();
        if (!tolvane::is_valid_token(std::string_view(payload).substr(1, 43), 43, 43)) {
            std::abort();
        }
    }
    if (!app.opened_urls().empty()) std::abort();
    app.clear_sent_events();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* app = [] {
        auto* made = new tolvane::shell::fake::FakeApp();
        made->add_window("main", false);
        return made;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);

    tolvane::auth::handle_auth_link(*app, input);
    check_events(*app);

    tolvane::JsonValue wrapped = tolvane::JsonValue::array({input});
    tolvane::auth::handle_auth_link(
        *app, wrapped.dump(-1, ' ', false, tolvane::JsonValue::error_handler_t::replace));
    check_events(*app);
    return 0;
}
