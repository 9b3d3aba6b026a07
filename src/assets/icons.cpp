#include "assets/icons.h"

#include <cstddef>

// Generated at build time from icons/ by cmake/embed.cmake.
namespace tolvane::embedded {
extern const uint8_t app_icon_png_data[];
extern const size_t app_icon_png_size;
extern const uint8_t tray_icon_rgba_data[];
extern const size_t tray_icon_rgba_size;
}  // namespace tolvane::embedded

namespace tolvane {

std::span<const uint8_t> app_icon_png() {
    return {embedded::app_icon_png_data, embedded::app_icon_png_size};
}

std::vector<uint8_t> tray_icon_pixels() {
    return {embedded::tray_icon_rgba_data,
            embedded::tray_icon_rgba_data + embedded::tray_icon_rgba_size};
}

}  // namespace tolvane
