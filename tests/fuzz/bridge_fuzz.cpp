// Feeds arbitrary page messages to the whole program on the fake shell through the bridge:
// the text as the page posted it, then behind the right key, from the planner's remote page
// and from the local capture page. The decoding of the text is fed the input alone first.
// A message behind the key is answered exactly once (the fake faults on a second answer);
// one that does not start with the key is never answered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/main_routine.h"
#include "shell/bridge/message.h"
#include "shell/fake/fake_shell.h"

namespace {

using tolvane::shell::fake::FakeApp;
using tolvane::shell::fake::FakeBackend;

FakeApp& program() {
    static FakeBackend* backend = [] {
        char folder[] = "/tmp/bridge-fuzz-XXXXXX";
        if (::mkdtemp(folder) == nullptr) std::abort();
        auto* made = new FakeBackend();
        made->on_build([dir = std::string(folder)](FakeApp& app) { app.set_app_data_dir(dir); });
        if (tolvane::app::run_main(*made) != FakeBackend::kStillRunning) std::abort();
        return made;
    }();
    return backend->app();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    tolvane::shell::Invocation decoded;
    (void)tolvane::shell::read_payload(tolvane::shell::split_message(input), decoded);

    FakeApp& app = program();
    const std::string key = app.invoke_key();
    for (const char* label : {"main", "capture"}) {
        auto window = app.fake_window(label);
        if (!window) std::abort();
        const auto origin = window->sender();
        const bool keyed = input.size() > key.size() && input.compare(0, key.size(), key) == 0 &&
                           input[key.size()] == '\n';
        auto raw = app.post(label, input, origin);
        if (raw && !keyed && input != key) std::abort();
        if (!app.post(label, key + "\n" + input, origin)) std::abort();
    }
    app.run_pending();
    app.clear_sent_events();
    return 0;
}
