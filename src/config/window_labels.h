// The labels of the program's two windows, as the built-in configuration names them.
#pragma once

namespace tolvane {

inline constexpr const char* kPlannerLabel = "main";
inline constexpr const char* kCaptureLabel = "capture";

}  // namespace tolvane
