#pragma once

#include <cstddef>
#include <string_view>

namespace tolvane {

// True when the byte length lies in [min_len, max_len] and every byte is an ASCII letter,
// digit, '-' or '_'.
bool is_valid_token(std::string_view text, size_t min_len, size_t max_len);

}  // namespace tolvane
