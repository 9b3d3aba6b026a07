#include "shell/window_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace tolvane::shell {
namespace {

// Run under UndefinedBehaviorSanitizer too: none of these may convert out of int's range.
TEST(WindowSide, RoundsWhatFitsAndRefusesTheRest) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double logical;
        int scale;
        std::optional<int> side;
        int limit = kMaxWindowSide;  // device pixels the screen has
    };
    const Case cases[] = {
        {480, 1, 480},
        {412.5, 1, 413},
        {0, 1, 0},
        {0.4, 1, 0},
        {32767, 1, 32767},
        {32767.49, 1, 32767},
        {32767.5, 1, std::nullopt},
        {32768, 1, std::nullopt},
        {2147483647, 1, std::nullopt},
        {2147483648.0, 1, std::nullopt},
        {1e12, 1, std::nullopt},
        {std::numeric_limits<double>::max(), 1, std::nullopt},
        {inf, 1, std::nullopt},
        {-inf, 1, std::nullopt},
        {std::nan(""), 1, std::nullopt},
        {-1, 1, std::nullopt},
        {-0.0, 1, 0},
        {16383, 2, 16383},
        {16383.5, 2, std::nullopt},
        {16384, 2, std::nullopt},
        {10922, 3, 10922},
        {10923, 3, std::nullopt},
        {100, 0, std::nullopt},
        // A screen smaller than X11's limit bounds the side; a larger one does not lift it.
        {1280, 1, 1280, 1280},
        {1280.49, 1, 1280, 1280},
        {1280.5, 1, std::nullopt, 1280},
        {640, 2, 640, 1280},
        {641, 2, std::nullopt, 1280},
        {32767, 1, 32767, 65535},
        {32768, 1, std::nullopt, 65535},
        {0, 1, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_side(c.logical, c.scale, c.limit), c.side)
            << c.logical << " at scale " << c.scale << " within " << c.limit;
    }
}

}  // namespace
}  // namespace tolvane::shell
