// Loads the web-platform-tests conformance data kept in tests/data/wpt/.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace tolvane::testing {

// The data is written for JavaScript, whose strings may hold lone surrogates; the URL
// interfaces take them as U+FFFD (WebIDL USVString), and so does this loader.
inline std::string replace_lone_surrogates(const std::string& text) {
    auto escape_at = [&](size_t i) -> int {
        if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
        return std::stoi(text.substr(i + 2, 4), nullptr, 16);
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const int v = text[i + 1] == 'u' ? escape_at(i) : -1;
        if (v >= 0xd800 && v <= 0xdbff) {
            const int low = escape_at(i + 6);
            if (low >= 0xdc00 && low <= 0xdfff) {
                out.append(text, i, 12);
                i += 11;
            } else {
                out += "\\uFFFD";
                i += 5;
            }
        } else if (v >= 0xdc00 && v <= 0xdfff) {
            out += "\\uFFFD";
            i += 5;
        } else {
            out.append(text, i, 2);  // any other escape, "\\\\" included
            ++i;
        }
    }
    return out;
}

inline std::optional<nlohmann::json> load_wpt(const std::string& name) {
    std::ifstream in(std::string(TOLVANE_TESTDATA_DIR) + "/wpt/" + name);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(replace_lone_surrogates(text.str()));
}

}  // namespace tolvane::testing
