// Web keyboard codes to X keysyms, for the hot keys.
#include <X11/keysym.h>

#include <string>
#include <unordered_map>

#include "shell/gtk/hotkeys.h"

namespace tolvane::shell::gtk {

// Maps a web keyboard code to an X keysym, or 0 when the code is unknown; letters, digits and
// function keys are computed from contiguous keysym ranges, and the rest are looked up by name.
unsigned long keysym_for_code(std::string_view code) {
    // Letters give the lowercase keysym: "KeyQ" is XK_a + ('Q' - 'A') = XK_a + 16, the keysym for
    // q.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return XK_a + static_cast<unsigned long>(code[3] - 'A');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return XK_0 + static_cast<unsigned long>(code[5] - '0');
    }
    // Only the seven-character "Numpad0".."Numpad9" land here; "NumpadAdd" and the other named
    // numpad keys fall through to the table.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
        return XK_KP_0 + static_cast<unsigned long>(code[6] - '0');
    }
    // "F12" parses n = 12 and gives XK_F1 + 11; a non-digit ("Fx") or a number outside 1..24
    // ("F0", "F25") gives 0 without consulting the table.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        return (n >= 1 && n <= 24) ? XK_F1 + static_cast<unsigned long>(n - 1) : 0;
    }
    // Built once, on the first call that gets this far.
    static const std::unordered_map<std::string, unsigned long> named = {
        {"Space", XK_space},
        {"Enter", XK_Return},
        {"Tab", XK_Tab},
        {"Escape", XK_Escape},
        {"Backspace", XK_BackSpace},
        {"Delete", XK_Delete},
        {"Insert", XK_Insert},
        {"Home", XK_Home},
        {"End", XK_End},
        {"PageUp", XK_Page_Up},
        {"PageDown", XK_Page_Down},
        {"ArrowUp", XK_Up},
        {"ArrowDown", XK_Down},
        {"ArrowLeft", XK_Left},
        {"ArrowRight", XK_Right},
        {"Minus", XK_minus},
        {"Equal", XK_equal},
        {"BracketLeft", XK_bracketleft},
        {"BracketRight", XK_bracketright},
        {"Backslash", XK_backslash},
        {"Semicolon", XK_semicolon},
        {"Quote", XK_apostrophe},
        {"Backquote", XK_grave},
        {"Comma", XK_comma},
        {"Period", XK_period},
        {"Slash", XK_slash},
        {"IntlBackslash", XK_less},
        {"PrintScreen", XK_Print},
        {"ScrollLock", XK_Scroll_Lock},
        {"Pause", XK_Pause},
        {"ContextMenu", XK_Menu},
        {"NumpadAdd", XK_KP_Add},
        {"NumpadSubtract", XK_KP_Subtract},
        {"NumpadMultiply", XK_KP_Multiply},
        {"NumpadDivide", XK_KP_Divide},
        {"NumpadDecimal", XK_KP_Decimal},
        {"NumpadEnter", XK_KP_Enter},
        {"NumpadEqual", XK_KP_Equal},
    };
    // The map is keyed by std::string, so the view is copied for the lookup; an unknown code
    // yields 0.
    auto it = named.find(std::string(code));
    return it == named.end() ? 0 : it->second;
}

}  // namespace tolvane::shell::gtk
