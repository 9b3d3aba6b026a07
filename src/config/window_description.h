// One window that the window shell can create, attribute by attribute.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

enum class TitleBarStyle : uint8_t { Visible, Transparent, Overlay };

struct WindowPage {
    bool external = false;  // true: `url` is an absolute URL loaded unchanged
    std::string url;        // external URL, or an application page path ("desktop/index.html")
};

struct WindowDescription {
    std::string label = "main";
    WindowPage url{false, "index.html"};
    std::string title;
    double width = 800, height = 600;
    std::optional<double> min_width, min_height, max_width, max_height;
    bool create = true;
    bool visible = true;
    bool focus = true;
    bool center = false;
    bool transparent = false;
    bool resizable = true;
    bool decorations = true;
    bool shadow = true;
    bool always_on_top = false;
    bool skip_taskbar = false;
    TitleBarStyle title_bar_style = TitleBarStyle::Visible;
    bool hidden_title = false;
    std::optional<std::array<uint8_t, 4>> background_color;  // r, g, b, a
};

}  // namespace tolvane
