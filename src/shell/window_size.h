// Window sides as the window system can show them: X11 keeps sizes in signed 16 bits, and a
// window larger than the screen cannot be shown (a web view that large cannot even draw).
#pragma once

#include <optional>

namespace tolvane::shell {

inline constexpr int kMaxWindowSide = 32767;  // device pixels

// A side in logical pixels, rounded to whole ones, when a window of that scale can have it:
// finite, not negative, at most `limit` device pixels and never more than kMaxWindowSide.
// Nothing otherwise; no double is ever converted to int outside its range.
std::optional<int> window_side(double logical, int scale, int limit = kMaxWindowSide);

}  // namespace tolvane::shell
