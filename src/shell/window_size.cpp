#include "shell/window_size.h"

#include <cmath>

namespace tolvane::shell {

std::optional<int> window_side(double logical, int scale) {
    if (!(logical >= 0.0) || !std::isfinite(logical) || scale < 1) return std::nullopt;
    const double whole = std::floor(logical + 0.5);
    if (whole > static_cast<double>(kMaxWindowSide / scale)) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace tolvane::shell
