// The parts of the application handle that every shell shares: the rules each public call
// checks before the backend's hook runs.
#include "shell/shell.h"
#include "shell/window_size.h"

namespace tolvane::shell {

// A side that window_side rejects, or one that comes out below 1, refuses the call before the hook
// runs. The hook gets the original doubles, not the converted sides.
Status Window::set_size(double width, double height) {
    // GDK warns about and clamps sides beyond X11's 16 bits, and keeps the clamped size.
    auto w = window_side(width, 1), h = window_side(height, 1);
    if (!w || !h || *w < 1 || *h < 1) return error("invalid window size");
    return set_size_impl(width, height);
}

Status Window::make_transparent() {
    if (!owner_.is_main_thread()) return error("make_transparent must run on the main thread");
    return make_transparent_impl();
}

Result<std::shared_ptr<Menu>> App::make_menu(std::vector<std::shared_ptr<MenuItem>> items) {
    for (const auto& item : items) {
        if (!item) return error("menu item missing");
    }
    return make_menu_impl(std::move(items));
}

Status App::build_tray(TraySpec spec) {
    if (!is_main_thread()) return error("the tray icon must be built on the main thread");
    if (tray_built_.load()) return error("the tray icon exists already");
    // The product is widened to size_t before multiplying; e.g. a 16x16 icon needs 1024 bytes, and
    // a longer buffer is accepted.
    const size_t need = size_t{spec.width} * spec.height * 4;
    if (spec.width == 0 || spec.height == 0 || spec.rgba.size() < need) {
        return error("the tray icon's picture is not width x height RGBA");
    }
    Status built = build_tray_impl(std::move(spec));
    // The flag is set only on success, so a failed build may be retried while a second successful
    // one is refused.
    if (built) tray_built_.store(true);
    return built;
}

Status App::register_hotkey(const HotKey& key) {
    if (!is_main_thread()) return error("hot keys are registered on the main thread");
    return register_hotkey_impl(key);
}

void App::unregister_hotkey(const HotKey& key) {
    // Off the main thread this does nothing and reports nothing, unlike registration, which
    // refuses.
    if (is_main_thread()) unregister_hotkey_impl(key);
}

std::string hotkey_registered_text(const HotKey& key) {
    return "hot key already registered: " + key.code;
}

std::string hotkey_taken_text(const HotKey& key) {
    return "hot key is taken by another program: " + key.code;
}

Status App::register_shortcut_text(std::string_view text) {
    auto key = parse_accelerator(text);
    if (!key) return std::move(key).take_error();
    return register_hotkey(*key);
}

Status App::run_on_main(std::function<void()> work) {
    // On the main thread the work runs inline before returning. Elsewhere it is handed to
    // dispatch, and a false from dispatch is reported with kLoopEndedText.
    if (is_main_thread()) {
        work();
        return ok_status();
    }
    if (!dispatch(std::move(work))) return error(kLoopEndedText);
    return ok_status();
}

void App::unregister_shortcut_text(std::string_view text) {
    auto key = parse_accelerator(text);
    // Text that does not parse is ignored, since there is no status to report it through.
    if (key) unregister_hotkey(*key);
}

}  // namespace tolvane::shell
