/*
 * Cross-checks three sources of key names against each other: the names the capture page sends,
 * the accelerator parser, and the X key table behind x_keys() and x_key_for_code(). One test walks
 * every browser key code through the parser and into the table. Another walks every table entry
 * back through the parser. A third compares the table's XKB names with a list kept beside the
 * tests. Together they hold the page, the parser and the table to the same set of keys.
 */
#include "shell/gtk/key_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shell/hotkey.h"

namespace tolvane::shell::gtk {
namespace {

// The key name the capture page sends for a keyboard code: "Key" and "Digit" cut off.
std::string page_name(const std::string& code) {
    // rfind with position 0 can only match at the start, so this is a prefix test: "KeyA" gives
    // "A" and "Digit5" gives "5", while "Numpad5" and "F1" come back whole.
    if (code.rfind("Key", 0) == 0) return code.substr(3);
    if (code.rfind("Digit", 0) == 0) return code.substr(5);
    return code;
}

// Every keyboard code a browser reports for a key other than a modifier and Tab (which the
// page leaves alone), as the web platform names them.
std::vector<std::string> page_codes() {
    std::vector<std::string> codes;
    for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(std::string("Key") + c);
    for (char c = '0'; c <= '9'; ++c) {
        codes.push_back(std::string("Digit") + c);
        codes.push_back(std::string("Numpad") + c);
    }
    // The F keys stop at 24 because the parser refuses F0, F25 and anything beyond.
    for (int n = 1; n <= 24; ++n) codes.push_back("F" + std::to_string(n));
    for (const char* code : {"Backquote",
                             "Backslash",
                             "BracketLeft",
                             "BracketRight",
                             "Comma",
                             "Equal",
                             "IntlBackslash",
                             "IntlRo",
                             "IntlYen",
                             "Minus",
                             "Period",
                             "Quote",
                             "Semicolon",
                             "Slash",
                             "Backspace",
                             "CapsLock",
                             "ContextMenu",
                             "Enter",
                             "Space",
                             "Convert",
                             "KanaMode",
                             "Lang1",
                             "Lang2",
                             "Lang3",
                             "Lang4",
                             "NonConvert",
                             "Delete",
                             "End",
                             "Help",
                             "Home",
                             "Insert",
                             "PageDown",
                             "PageUp",
                             "ArrowDown",
                             "ArrowLeft",
                             "ArrowRight",
                             "ArrowUp",
                             "NumLock",
                             "NumpadAdd",
                             "NumpadDecimal",
                             "NumpadDivide",
                             "NumpadEnter",
                             "NumpadEqual",
                             "NumpadMultiply",
                             "NumpadSubtract",
                             "Escape",
                             "PrintScreen",
                             "ScrollLock",
                             "Pause",
                             "BrowserBack",
                             "BrowserFavorites",
                             "BrowserForward",
                             "BrowserHome",
                             "BrowserRefresh",
                             "BrowserSearch",
                             "BrowserStop",
                             "Eject",
                             "LaunchApp1",
                             "LaunchApp2",
                             "LaunchMail",
                             "MediaPlayPause",
                             "MediaSelect",
                             "MediaStop",
                             "MediaTrackNext",
                             "MediaTrackPrevious",
                             "Power",
                             "Sleep",
                             "AudioVolumeDown",
                             "AudioVolumeMute",
                             "AudioVolumeUp",
                             "WakeUp"}) {
        codes.emplace_back(code);
    }
    return codes;
}

TEST(KeyCodes, EveryKeyThePageRecordsParsesAndHasAnXKey) {
    for (const std::string& code : page_codes()) {
        // All four modifiers go in front, so each key must still parse after a full modifier
        // prefix. The parser must then turn the page's short name back into the full code, e.g.
        // "A" back into "KeyA".
        std::string text = "Command+Control+Alt+Shift+" + page_name(code);
        auto key = parse_accelerator(text);
        // ASSERT rather than EXPECT, because a failed parse leaves nothing to dereference below;
        // the loop stops at the first such key.
        ASSERT_TRUE(key.ok()) << text << ": " << key.error();
        EXPECT_EQ(key->code, code) << text;
        const XKey* x = x_key_for_code(key->code);
        // Parsing is not enough: the code must also have a table entry, and that entry's keysym
        // must be non-zero.
        ASSERT_NE(x, nullptr) << code;
        EXPECT_NE(x->keysym, 0u) << code;
    }
}

TEST(KeyCodes, EveryXKeyIsAKeyTheParserNames) {
    for (const XKey& x : x_keys()) {
        // This is the reverse direction. Each table code, with a modifier in front, must parse to
        // exactly itself, so the table holds no code the parser would reject or rename.
        auto key = parse_accelerator(std::string("Shift+") + x.code);
        ASSERT_TRUE(key.ok()) << x.code;
        EXPECT_EQ(key->code, x.code);
    }
    EXPECT_EQ(x_key_for_code("Unidentified"), nullptr);
    // The lookup matches the code exactly, so "keya" is not found here even though the parser
    // accepts that spelling as KeyA.
    EXPECT_EQ(x_key_for_code("keya"), nullptr);
}

// A misspelt XKB name would quietly find no key on any keyboard.
TEST(KeyCodes, PhysicalNamesAreThoseOfTheStandardKeycodes) {
    // TOLVANE_SOURCE_DIR is pasted onto the literal, so the build has to define it as a string
    // literal.
    std::ifstream in(TOLVANE_SOURCE_DIR "/tests/shell/gtk/xkb_key_names.txt");
    ASSERT_TRUE(in) << "xkb_key_names.txt is missing";
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with '#' are skipped; every other line is taken whole as
        // one name.
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    ASSERT_GT(names.size(), 100u);
    std::set<std::string> used;
    for (const XKey& x : x_keys()) {
        // Entries without an XKB name are skipped. Each named entry must appear in the list, and
        // no two entries may share a name.
        if (x.xkb_name == nullptr) continue;
        EXPECT_TRUE(names.count(x.xkb_name)) << x.code << " -> " << x.xkb_name;
        EXPECT_TRUE(used.insert(x.xkb_name).second) << x.xkb_name << " used twice";
    }
    // These spot checks pin four codes to their names, so a table whose names are all valid but
    // attached to the wrong keys still fails.
    EXPECT_STREQ(x_key_for_code("KeyA")->xkb_name, "AC01");
    EXPECT_STREQ(x_key_for_code("KeyQ")->xkb_name, "AD01");
    EXPECT_STREQ(x_key_for_code("Digit0")->xkb_name, "AE10");
    EXPECT_STREQ(x_key_for_code("Numpad1")->xkb_name, "KP1");
}

}  // namespace
}  // namespace tolvane::shell::gtk
