// Placing the window on the desktop and giving it its icon.
#pragma once

#include "platform/platform.hpp"

namespace zp {

struct Game;

struct Point {
    int x = 0;
    int y = 0;
};

// Where the window's outer rectangle goes on a desktop (pure arithmetic).
Point window_position(const Rect& desktop, const Rect& window);
int center_window(Platform& pf);
int set_window_icon(Platform& pf);

}  // namespace zp
