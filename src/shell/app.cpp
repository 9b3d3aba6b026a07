// The parts of the application handle that every shell shares.
#include "shell/shell.h"

namespace tolvane::shell {

Status App::register_shortcut_text(std::string_view text) {
    auto key = parse_accelerator(text);
    if (!key) return std::move(key).take_error();
    return register_hotkey(*key);
}

Status App::run_on_main(std::function<void()> work) {
    if (is_main_thread()) {
        work();
        return ok_status();
    }
    if (!dispatch(std::move(work))) return error(kLoopEndedText);
    return ok_status();
}

void App::unregister_shortcut_text(std::string_view text) {
    auto key = parse_accelerator(text);
    if (key) unregister_hotkey(*key);
}

}  // namespace tolvane::shell
