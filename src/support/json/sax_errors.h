// Error texts of nlohmann's SAX parser, shared by the value parser and the token tape.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tolvane::json {

inline constexpr std::string_view kNestingTooDeep = "recursion limit exceeded";
inline constexpr std::string_view kByteOrderMark = "byte-order mark at the start of the text";

// The library's message without its "[json.exception....] " prefix.
inline std::string sax_error_text(const nlohmann::detail::exception& e) {
    std::string_view what = e.what();
    if (!what.empty() && what.front() == '[') {
        const size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// RFC 8259 texts carry no byte-order mark; nlohmann would skip one silently.
inline bool starts_with_bom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF");
}

}  // namespace tolvane::json
