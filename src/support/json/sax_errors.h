// Error texts of nlohmann's SAX parser, shared by the value parser and the token tape.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tolvane::json {

inline constexpr std::string_view kNestingTooDeep = "recursion limit exceeded";
inline constexpr std::string_view kByteOrderMark = "byte-order mark at the start of the text";
inline constexpr std::string_view kNulByte = "NUL byte in the text";

// The library's message without its "[json.exception....] " prefix.
inline std::string sax_error_text(const nlohmann::detail::exception& e) {
    std::string_view what = e.what();
    if (!what.empty() && what.front() == '[') {
        const size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// What the library lets through that RFC 8259 refuses: a byte-order mark, which it skips,
// and a NUL byte, which its lexer takes for the end of the input (so "123\0x" reads as 123).
// A NUL is never valid anywhere in a JSON text. Empty when neither is present.
inline std::string_view text_fault(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) return kByteOrderMark;
    if (text.find('\0') != std::string_view::npos) return kNulByte;
    return {};
}

}  // namespace tolvane::json
