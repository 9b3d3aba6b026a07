// Loads the web-platform-tests conformance data kept beside the repository.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace tolvane::testing {

inline std::optional<nlohmann::json> load_wpt(const std::string& name) {
    std::ifstream in(std::string(TOLVANE_TESTDATA_DIR) + "/wpt/" + name);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

}  // namespace tolvane::testing
