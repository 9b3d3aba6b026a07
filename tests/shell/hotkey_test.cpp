/*
 * Checks parse_accelerator on hot-key text: the spellings, cases, spacing and aliases it accepts,
 * the malformed texts it refuses, and that one combination written two ways gives equal HotKeys
 * and equal ids.
 */
#include "shell/hotkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::shell {
namespace {

#ifdef __APPLE__
// CommandOrControl and its short forms mean Super on Apple builds and Control elsewhere, so the
// expected mask follows the platform.
constexpr uint32_t kCmdOrCtrl = kSuper;
#else
constexpr uint32_t kCmdOrCtrl = kControl;
#endif

// One accepted text, with the modifier mask and key code it must parse to.
struct Parsed {
    const char* text;
    uint32_t modifiers;
    const char* code;
};

TEST(ParseAccelerator, AcceptsModifiersAndKeysInEveryWriting) {
    // Among the cases, names are case-insensitive and spaces around '+' are dropped. Aliases of
    // one modifier merge, so Alt+Option gives kAlt alone. A bare digit becomes a Digit code, and
    // Esc becomes Escape.
    const std::vector<Parsed> cases = {
        {"Control+Shift+A", kControl | kShift, "KeyA"},
        {"ctrl+shift+a", kControl | kShift, "KeyA"},
        {" Shift + KeyA ", kShift, "KeyA"},
        {"Alt+Option+5", kAlt, "Digit5"},
        {"Command+Digit0", kSuper, "Digit0"},
        {"Cmd+Super+Space", kSuper, "Space"},
        {"CommandOrControl+Z", kCmdOrCtrl, "KeyZ"},
        {"CommandOrCtrl+Z", kCmdOrCtrl, "KeyZ"},
        {"CmdOrCtrl+Z", kCmdOrCtrl, "KeyZ"},
        {"CmdOrControl+Z", kCmdOrCtrl, "KeyZ"},
        {"F1", 0, "F1"},
        {"Shift+f24", kShift, "F24"},
        {"Control+Esc", kControl, "Escape"},
        {"Control+Escape", kControl, "Escape"},
        {"Shift+PageDown", kShift, "PageDown"},
        {"Shift+ArrowLeft", kShift, "ArrowLeft"},
        {"Shift+BracketRight", kShift, "BracketRight"},
        {"Shift+Backquote", kShift, "Backquote"},
        {"Shift+Numpad7", kShift, "Numpad7"},
        {"Shift+Slash", kShift, "Slash"},
        {"Control+Shift+Enter", kControl | kShift, "Enter"},
    };
    for (const Parsed& c : cases) {
        auto key = parse_accelerator(c.text);
        ASSERT_TRUE(key.ok()) << c.text << ": " << key.error();
        EXPECT_EQ(key->modifiers, c.modifiers) << c.text;
        EXPECT_EQ(key->code, c.code) << c.text;
    }
}

TEST(ParseAccelerator, RefusesWhatIsNotOneKeyWithModifiers) {
    // Refused here: an empty part, no key or two keys, and an unknown modifier such as Hyper or
    // Meta. Also refused: F keys outside 1 to 24 or with a leading zero, letter, digit or numpad
    // keys with extra characters, non-ASCII, '-' as a key, and a space used as a separator.
    for (const char* text : {"",
                             "+",
                             "Control+",
                             "+A",
                             "Control++A",
                             "Control+Shift",
                             "Shift",
                             "A+B",
                             "Control+A+B",
                             "Control+Hyper+A",
                             "F0",
                             "F25",
                             "F01",
                             "KeyAA",
                             "Digit10",
                             "Numpad10",
                             "Control+é",
                             "Meta+A",
                             "Control+-",
                             "Control Shift+A"}) {
        EXPECT_FALSE(parse_accelerator(text).ok()) << '"' << text << '"';
    }
}

TEST(ParseAccelerator, SameCombinationWrittenDifferentlyGivesSameHotKeyAndId) {
    auto a = parse_accelerator("Control+Shift+A");
    // Different order, case, spacing and key spelling must still compare equal. The id must then
    // differ when either the key or the modifier set changes.
    auto b = parse_accelerator("shift + CTRL + keya");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->id(), b->id());
    auto c = parse_accelerator("Control+Shift+B");
    ASSERT_TRUE(c.ok());
    EXPECT_NE(a->id(), c->id());
    auto d = parse_accelerator("Control+A");
    ASSERT_TRUE(d.ok());
    EXPECT_NE(a->id(), d->id());
}

}  // namespace
}  // namespace tolvane::shell
