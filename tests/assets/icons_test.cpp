/*
 * Checks the two embedded icons. The app icon's bytes are read just far enough to check the PNG
 * signature and the header fields of its IHDR chunk. The tray icon's raw RGBA buffer is checked
 * for its size, for clear corners, for a mix of clear and solid pixels, and for handing out a
 * separate copy on each call.
 */
#include "assets/icons.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvane::app {
namespace {

// Reads a big-endian 32-bit value, the byte order PNG uses for chunk lengths and sizes.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

TEST(AppIcon, IsA512SquareRgbaPng) {
    auto png = app_icon_png();
    // 33 bytes is the 8-byte signature plus the whole IHDR chunk with its length, type and CRC
    // (8+4+4+13+4), so every read below stays in bounds.
    ASSERT_GT(png.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.data()));
    const uint8_t* ihdr = png.data() + 8;
    EXPECT_EQ(be32(ihdr), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ihdr + 4), 4), "IHDR");
    EXPECT_EQ(be32(ihdr + 8), 512u);   // width
    EXPECT_EQ(be32(ihdr + 12), 512u);  // height
    EXPECT_EQ(ihdr[16], 8);            // bits per channel
    EXPECT_EQ(ihdr[17], 6);            // RGBA
    EXPECT_EQ(ihdr[20], 0);            // not interlaced
}

TEST(TrayIcon, Is22By22RgbaWithATransparentOutside) {
    auto pixels = tray_icon_pixels();
    ASSERT_EQ(pixels.size(), 22u * 22u * 4u);
    // The alpha byte is the fourth of each pixel, in rows 22 pixels wide; for example, pixel (21,
    // 21) reads byte (21*22+21)*4+3 = 1935.
    auto alpha = [&](int x, int y) { return pixels[(y * 22 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(21, 0), 0);
    EXPECT_EQ(alpha(0, 21), 0);
    EXPECT_EQ(alpha(21, 21), 0);
    size_t transparent = 0, opaque = 0;
    // Starting at 3 and stepping by 4 visits only alpha bytes, and partly clear values count as
    // neither.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        transparent += pixels[i] == 0;
        opaque += pixels[i] == 255;
    }
    // A disc about 18 pixels across: neither empty nor a full square.
    EXPECT_GT(transparent, 100u);
    EXPECT_GT(opaque, 150u);

    // Each call hands out its own copy.
    pixels[3] = 255;
    EXPECT_EQ(tray_icon_pixels()[3], 0);
}

}  // namespace
}  // namespace tolvane::app
