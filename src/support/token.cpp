/*
 * Accepts a token only if its byte length lies within the inclusive bounds and every byte is an
 * ASCII letter, a digit, '-' or '_'. The first byte outside that set rejects it.
 */
#include "support/token.h"

namespace tolvane {

bool is_valid_token(std::string_view text, size_t min_len, size_t max_len) {
    if (text.size() < min_len || text.size() > max_len) return false;
    for (unsigned char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace tolvane
