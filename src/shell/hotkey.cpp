// Accelerator texts ("Control+Shift+A") into hot keys. Both shells parse with this, so a
// text is refused or accepted alike everywhere.
#include "shell/hotkey.h"

#include <array>
#include <cstring>
#include <optional>

namespace tolvane::shell {
namespace {

#ifdef __APPLE__
// On macOS, CommandOrControl and its three aliases set the Super bit, so "CmdOrCtrl+S" means
// Command plus KeyS there.
constexpr uint32_t kCommandOrControl = kSuper;
#else
// Everywhere else the same names set the Control bit, so one accelerator text works on both
// shells.
constexpr uint32_t kCommandOrControl = kControl;
#endif

// Lowers only ASCII A–Z. Other bytes, including UTF-8 sequences, pass through unchanged. Every
// name in the tables is lower-case ASCII, so matching ignores case only for those letters.
std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The six ASCII whitespace characters, checked without any locale.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Trims both ends, so " Shift " becomes "Shift". A piece that is all blanks ends up empty, and the
// parser refuses an empty piece.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Expects a piece already lowered and trimmed and compares it exactly. Nothing back means the
// piece is no modifier, and the parser then tries it as a key.
std::optional<uint32_t> modifier_of(const std::string& piece) {
    struct Entry {
        const char* name;
        uint32_t bit;
    };
    // Several names share one bit. Because the parser ORs bits in, "Ctrl+Control+A" is accepted
    // and sets Control once.
    static constexpr std::array<Entry, 12> kModifiers{{
        {"shift", kShift},
        {"control", kControl},
        {"ctrl", kControl},
        {"alt", kAlt},
        {"option", kAlt},
        {"command", kSuper},
        {"cmd", kSuper},
        {"super", kSuper},
        {"commandorcontrol", kCommandOrControl},
        {"commandorctrl", kCommandOrControl},
        {"cmdorctrl", kCommandOrControl},
        {"cmdorcontrol", kCommandOrControl},
    }};
    for (const Entry& e : kModifiers) {
        if (piece == e.name) return e.bit;
    }
    return std::nullopt;
}

// Named keys: lower-case name -> web keyboard code.
struct NamedKey {
    const char* name;
    const char* code;
};
// Names must stay lower-case: they are compared with pieces after lower_ascii, so an upper-case
// letter here would never match.
constexpr NamedKey kNamedKeys[] = {
    {"space", "Space"},
    {"enter", "Enter"},
    {"tab", "Tab"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"backspace", "Backspace"},
    {"delete", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "PageUp"},
    {"pagedown", "PageDown"},
    {"arrowup", "ArrowUp"},
    {"arrowdown", "ArrowDown"},
    {"arrowleft", "ArrowLeft"},
    {"arrowright", "ArrowRight"},
    {"minus", "Minus"},
    {"equal", "Equal"},
    {"bracketleft", "BracketLeft"},
    {"bracketright", "BracketRight"},
    {"backslash", "Backslash"},
    {"semicolon", "Semicolon"},
    {"quote", "Quote"},
    {"backquote", "Backquote"},
    {"comma", "Comma"},
    {"period", "Period"},
    {"slash", "Slash"},
    {"intlbackslash", "IntlBackslash"},
    {"printscreen", "PrintScreen"},
    {"scrolllock", "ScrollLock"},
    {"pause", "Pause"},
    {"contextmenu", "ContextMenu"},
    {"numpadadd", "NumpadAdd"},
    {"numpadsubtract", "NumpadSubtract"},
    {"numpadmultiply", "NumpadMultiply"},
    {"numpaddivide", "NumpadDivide"},
    {"numpaddecimal", "NumpadDecimal"},
    {"numpadenter", "NumpadEnter"},
    {"numpadequal", "NumpadEqual"},
    {"intlro", "IntlRo"},
    {"intlyen", "IntlYen"},
    {"capslock", "CapsLock"},
    {"numlock", "NumLock"},
    {"convert", "Convert"},
    {"nonconvert", "NonConvert"},
    {"kanamode", "KanaMode"},
    {"lang1", "Lang1"},
    {"lang2", "Lang2"},
    {"lang3", "Lang3"},
    {"lang4", "Lang4"},
    {"help", "Help"},
    {"audiovolumemute", "AudioVolumeMute"},
    {"audiovolumedown", "AudioVolumeDown"},
    {"audiovolumeup", "AudioVolumeUp"},
    {"mediaplaypause", "MediaPlayPause"},
    {"mediastop", "MediaStop"},
    {"mediatracknext", "MediaTrackNext"},
    {"mediatrackprevious", "MediaTrackPrevious"},
    {"mediaselect", "MediaSelect"},
    {"browserback", "BrowserBack"},
    {"browserforward", "BrowserForward"},
    {"browserrefresh", "BrowserRefresh"},
    {"browserstop", "BrowserStop"},
    {"browserhome", "BrowserHome"},
    {"browsersearch", "BrowserSearch"},
    {"browserfavorites", "BrowserFavorites"},
    {"launchmail", "LaunchMail"},
    {"launchapp1", "LaunchApp1"},
    {"launchapp2", "LaunchApp2"},
    {"eject", "Eject"},
    {"power", "Power"},
    {"sleep", "Sleep"},
    {"wakeup", "WakeUp"},
};

// True only when prefix sits at position 0, which rfind from 0 checks without scanning further.
bool has_prefix(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// "5" -> 5; nothing for anything but 1 or 2 decimal digits.
std::optional<int> small_number(std::string_view s) {
    // Empty text and three or more digits are refused before any digit is read.
    if (s.empty() || s.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused, so "f05" is not F5 and each F key has a single spelling; "f0"
    // reaches the caller as 0, which it refuses.
    if (s.size() == 2 && s[0] == '0') return std::nullopt;
    return n;
}

// Tried in order: one character, then the key/digit/numpad prefixes, then F1–F24, then the named
// table. So "f" gives KeyF, "f5" gives F5, "numpad5" gives Numpad5, and "numpadadd" (not 7 long)
// is found in the table.
std::optional<std::string> key_code_of(const std::string& piece) {
    if (piece.size() == 1) {
        char c = piece[0];
        // "a" becomes "KeyA". A single punctuation character such as "-" is refused; it must be
        // written by name, as "minus".
        if (c >= 'a' && c <= 'z') return std::string("Key") + static_cast<char>(c - 'a' + 'A');
        if (c >= '0' && c <= '9') return std::string("Digit") + c;
        return std::nullopt;
    }
    if (has_prefix(piece, "key") && piece.size() == 4 && piece[3] >= 'a' && piece[3] <= 'z') {
        return std::string("Key") + static_cast<char>(piece[3] - 'a' + 'A');
    }
    if (has_prefix(piece, "digit") && piece.size() == 6 && piece[5] >= '0' && piece[5] <= '9') {
        return std::string("Digit") + piece[5];
    }
    if (has_prefix(piece, "numpad") && piece.size() == 7 && piece[6] >= '0' && piece[6] <= '9') {
        return std::string("Numpad") + piece[6];
    }
    // The parser never passes an empty piece and one-character pieces returned above, so piece[0]
    // exists. "f25" passes the digit check but fails the range, then finds no table entry.
    if (piece[0] == 'f') {
        if (auto n = small_number(std::string_view(piece).substr(1)); n && *n >= 1 && *n <= 24) {
            return "F" + std::to_string(*n);
        }
    }
    for (const NamedKey& k : kNamedKeys) {
        if (piece == k.name) return std::string(k.code);
    }
    return std::nullopt;
}

}  // namespace

uint32_t HotKey::id() const {
    // FNV-1a over the modifier bits and the code: the same combination always gives the
    // same identifier, in every run.
    uint32_t h = 2166136261u;
    auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 16777619u;
    };
    // The modifiers go in as four bytes, lowest first, then the code's bytes. The modifier part
    // has a fixed length, so no separator is needed.
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(modifiers >> shift));
    for (char c : code) mix(static_cast<uint8_t>(c));
    return h;
}

Result<HotKey> parse_accelerator(std::string_view text) {
    HotKey key;
    bool have_key = false;
    size_t start = 0;
    while (true) {
        // Every '+' splits the text, so no piece can be a literal plus key.
        size_t plus = text.find('+', start);
        std::string_view raw = text.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        std::string piece = lower_ascii(trim(raw));
        // Catches "Control++A", a trailing '+', and an empty text.
        if (piece.empty())
            return error("empty key name in accelerator `" + std::string(text) + "`");
        // Modifiers are matched before keys, so a name in both tables would count as a modifier.
        if (auto bit = modifier_of(piece)) {
            key.modifiers |= *bit;
        } else if (auto code = key_code_of(piece)) {
            if (have_key) {
                return error("accelerator `" + std::string(text) + "` names more than one key");
            }
            key.code = std::move(*code);
            have_key = true;
        } else {
            // The message shows the piece as written (trimmed), not lowered.
            return error("unknown key name `" + std::string(trim(raw)) + "` in accelerator");
        }
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    // A text of modifiers alone, such as "Control+Shift", is refused here.
    if (!have_key) return error("accelerator `" + std::string(text) + "` names no key");
    return key;
}

}  // namespace tolvane::shell
