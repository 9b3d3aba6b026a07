#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "auth/commands.h"
#include "config/window_labels.h"
#include "support/json/value.h"
#include "support/token.h"
#include "support/url/url.h"
#include "windows/show_window.h"

namespace tolvane::auth {

namespace {

constexpr size_t kCodeLength = 43;
constexpr const char* kCodeEvent = "desktop-auth-code";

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

// The sign-in codes of one delivery, in order; none when the payload is spoilt.
std::vector<std::string> accepted_codes(const std::string& payload_json) {
    std::vector<std::string> codes;
    auto urls = parse_link_list(payload_json);
    if (!urls) return codes;
    for (const auto& url : *urls) {
        if (auto code = auth_code(url)) codes.push_back(std::move(*code));
    }
    return codes;
}

void send_code(shell::App& app, const std::string& code) {
    (void)show_window(app, kPlannerLabel);
    (void)app.emit_to(kPlannerLabel, kCodeEvent, JsonValue(code));
}

uint64_t steady_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The launch's code while it waits for the planner page; never written anywhere.
class KeptCode {
  public:
    explicit KeptCode(SteadyClock clock) : clock_(std::move(clock)) {}

    void keep(std::string code) {
        std::lock_guard<std::mutex> lk(mutex_);
        code_ = std::move(code);
        kept_at_ = clock_();
    }
    void drop() {
        std::lock_guard<std::mutex> lk(mutex_);
        code_.reset();
    }
    // The code once, while it is fresh.
    std::optional<std::string> take() {
        std::lock_guard<std::mutex> lk(mutex_);
        std::optional<std::string> out;
        out.swap(code_);
        if (out && clock_() - kept_at_ > kLaunchCodeLifetimeMs) out.reset();
        return out;
    }

  private:
    SteadyClock clock_;
    std::mutex mutex_;
    std::optional<std::string> code_;
    uint64_t kept_at_ = 0;
};

}  // namespace

void handle_auth_link(shell::App& app, const std::string& payload_json) {
    for (const std::string& code : accepted_codes(payload_json)) send_code(app, code);
}

std::function<void(const shell::AppEvent&)> call_auth_link_handler(shell::App& app,
                                                                   SteadyClock clock) {
    auto kept = std::make_shared<KeptCode>(clock ? std::move(clock) : SteadyClock(steady_ms));
    app.on_page_listen(kPlannerLabel, kCodeEvent, [&app, kept] {
        if (auto code = kept->take()) send_code(app, *code);
    });
    return [&app, kept](const shell::AppEvent& event) {
        auto codes = accepted_codes(event.payload_json);
        if (codes.empty()) return;
        if (event.at_launch && !app.page_listens(kPlannerLabel, kCodeEvent)) {
            kept->keep(std::move(codes.back()));
            return;
        }
        // A newer sign-in supersedes the one that waits.
        kept->drop();
        for (const std::string& code : codes) send_code(app, code);
    };
}

}  // namespace tolvane::auth
