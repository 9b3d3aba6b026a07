// parse_accelerator on arbitrary text never crashes, and a text in upper or lower case
// parses to the same hot key as the text itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/hotkey.h"

using tolvane::shell::parse_accelerator;

namespace {

std::string with_case(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto key = parse_accelerator(text);
    for (bool upper : {true, false}) {
        auto other = parse_accelerator(with_case(text, upper));
        if (key.ok() != other.ok()) __builtin_trap();
        if (key.ok() && !(*key == *other && key->id() == other->id())) __builtin_trap();
    }
    return 0;
}
