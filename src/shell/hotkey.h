// System-wide hot keys: the accelerator text syntax ("Control+Shift+A") and what a press
// delivers. Parsing is platform-free so both shells refuse the same texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tolvane::shell {

enum Modifier : uint32_t {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,    // Option
    kSuper = 1u << 3,  // Command
};

// A parsed combination: modifier bits and one key named by its web keyboard code
// ("KeyA", "Digit5", "Space", "F5", "ArrowUp", "Numpad0", ...).
struct HotKey {
    uint32_t modifiers = 0;
    std::string code;
    bool operator==(const HotKey&) const = default;
    uint32_t id() const;  // stable identifier of the combination
};

// Pieces split at '+', trimmed, compared without regard to case; modifiers Shift,
// Control/Ctrl, Alt/Option, Command/Cmd/Super, CommandOrControl (and its aliases: Command
// on macOS, Control elsewhere); exactly one key. The error text says what is wrong.
Result<HotKey> parse_accelerator(std::string_view text);

struct ShortcutEvent {
    enum class State : uint8_t { Pressed, Released };
    uint32_t id = 0;
    State state = State::Pressed;
};

}  // namespace tolvane::shell
