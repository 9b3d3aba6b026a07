/*
 * Turns a logical window side into whole pixels, but only when it fits the device-pixel limit for
 * its scale.
 */
#include "shell/window_size.h"

#include <algorithm>
#include <cmath>

namespace tolvane::shell {

std::optional<int> window_side(double logical, int scale, int limit) {
    if (!(logical >= 0.0) || !std::isfinite(logical) || scale < 1 || limit < 0) {
        return std::nullopt;
    }
    const double whole = std::floor(logical + 0.5);
    // The cap is divided in integers: limit 1000 and scale 3 allow 333, so 333.4 rounds to 333 and
    // passes, while 333.6 rounds to 334 and fails.
    if (whole > static_cast<double>(std::min(limit, kMaxWindowSide) / scale)) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace tolvane::shell
