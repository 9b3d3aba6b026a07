#pragma once

#include <string>

#include "store/records.h"

// Store texts shared by the store tests.
namespace tolvane::store::texts {

// What a store holds before anything was ever saved.
inline constexpr const char* kDefaultFile =
    R"({"account":null,"captures":[],"shortcut":"Control+Shift+A"})";

inline std::string text_of(const Data& data) {
    std::string out;
    write_store_data(out, data);
    return out;
}

}  // namespace tolvane::store::texts
