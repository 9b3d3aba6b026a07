// Pictures compiled into the program, beside the page's embedded files (assets/assets.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane {

// icons/icon.png: the 512 x 512 RGBA application icon.
std::span<const uint8_t> app_icon_png();
// The 22 x 22 raw RGBA tray picture (1,936 bytes), as a new buffer.
std::vector<uint8_t> tray_icon_pixels();

}  // namespace tolvane
