// Placing the window near the middle of the desktop and giving it its icon.
#include "shell/window.hpp"

namespace zp {

// The divisor 1.9 puts the window a little right of the middle; the desktop's
// left and top are not used.
Point window_position(const Rect& desktop, const Rect& window) {
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    return {static_cast<int>((desktop.right - w) / 1.9), (desktop.bottom - h) / 2};
}

int center_window(Platform& pf) {
    const Point at = window_position(pf.desktop_rect(), pf.window_rect());
    pf.move_window(at.x, at.y);
    return 0;
}

// The program carries its icon as an embedded picture; without one the
// window keeps the system's.
int set_window_icon(Platform& pf) {
    const Picture icon = decode_png(pf.embedded("graphx\\icon.png"), true);
    if (!icon.empty()) pf.set_window_icon(icon);
    return 0;
}

}  // namespace zp
