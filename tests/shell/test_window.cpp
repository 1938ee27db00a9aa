// Window placement: a little right of the desktop's middle (divisor 1.9),
// vertically centred, truncated toward zero.
#include <gtest/gtest.h>

#include "shell/window.hpp"

namespace zp {
namespace {

struct placement_case {
    const char* what;
    Rect desktop;
    Rect window;
    int x, y;
};

const placement_case placements[] = {
    {"full HD", {0, 0, 1920, 1080}, {0, 0, 646, 505}, 670, 287},
    {"XGA", {0, 0, 1024, 768}, {0, 0, 646, 505}, 198, 131},
    {"desktop smaller than the window", {0, 0, 640, 480}, {0, 0, 646, 505}, -3, -12},
    // Only the window's size counts, not where it stands now.
    {"window elsewhere", {0, 0, 1024, 768}, {300, 200, 946, 705}, 198, 131},
    // The desktop's left and top are not used.
    {"desktop offset", {100, 50, 1920, 1080}, {0, 0, 646, 505}, 670, 287},
};

TEST(window_position_test, worked_examples) {
    for (const placement_case& c : placements) {
        SCOPED_TRACE(c.what);
        const Point p = window_position(c.desktop, c.window);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

}  // namespace
}  // namespace zp
