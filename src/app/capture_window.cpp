/*
 * Makes the capture window transparent and returns the window's own status unchanged.
 */
#include "app/setup.h"

namespace tolvane::app {

Status style_capture_window(shell::Window& window) {
    return window.make_transparent();
}

}  // namespace tolvane::app
