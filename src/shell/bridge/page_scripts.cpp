/*
 * Exposes the page scripts that the build embeds as byte arrays, each as a text view paired with
 * its size; the arrays themselves are defined outside this code.
 */
#include "shell/bridge/page_scripts.h"

#include <cstddef>
#include <cstdint>

// Written by cmake/embed.cmake from shell/bridge/scripts/.
namespace tolvane::embedded {
extern const uint8_t bridge_script_data[];
extern const size_t bridge_script_size;
extern const uint8_t notification_script_data[];
extern const size_t notification_script_size;
extern const uint8_t opener_script_data[];
extern const size_t opener_script_size;
}  // namespace tolvane::embedded

namespace tolvane::shell {
namespace {

// The view borrows the embedded array, which has static storage, so nothing is copied and the view
// stays valid for the whole run; its length comes from the size, so the data needs no terminating
// zero.
std::string_view text_of(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

std::string_view bridge_script() {
    return text_of(embedded::bridge_script_data, embedded::bridge_script_size);
}

std::string_view notification_script() {
    return text_of(embedded::notification_script_data, embedded::notification_script_size);
}

std::string_view opener_script() {
    return text_of(embedded::opener_script_data, embedded::opener_script_size);
}

}  // namespace tolvane::shell
