// Web keyboard codes ("KeyA", "F5", "ArrowUp") to keys of the X keyboard. Codes name
// physical keys, so most are found by their XKB key name, which no layout changes; media
// keys, which layouts leave alone, by their keysym.
#pragma once

#include <span>
#include <string_view>

namespace tolvane::shell::gtk {

struct XKey {
    const char* code;
    const char* xkb_name;  // "AC01"; null when the key is found by keysym only
    unsigned long keysym;  // the key's usual symbol, for servers without XKB key names
};

// The X key for a code, or null.
const XKey* x_key_for_code(std::string_view code);

// Every code with an X key.
std::span<const XKey> x_keys();

}  // namespace tolvane::shell::gtk
