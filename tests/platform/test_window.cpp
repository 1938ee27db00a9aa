// The window modes on SDL's offscreen video driver (no display needed), and
// what happens when no graphics or no message box can be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"

namespace {

// Each test runs in a process of its own, so the driver chosen here holds.
// SDL's software renderer: GL drivers keep allocations for good that the
// leak checker would report as ours.
void use_video_driver(const char* name) {
    setenv("SDL_VIDEODRIVER", name, 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

bool init_window(zp::Platform& pf) {
    zp::PlatformOptions o;
    o.mode = zp::GraphicsMode::window;
    zp::without_audio_device(pf);
    return pf.init(o);
}

TEST(window_test, a_window_draws_and_reports_its_rectangle) {
    use_video_driver("offscreen");
    zp::Platform pf;
    ASSERT_TRUE(init_window(pf));
    pf.set_title("Zantiple");
    if (!pf.open_graphics(zp::GraphicsMode::window, 640, 480)) GTEST_SKIP() << pf.error();
    EXPECT_EQ(zp::mode(pf), zp::GraphicsMode::window);
    pf.set_clear_color(0, 0, 0);
    pf.clear();
    pf.set_color(10, 200, 30);
    pf.set_blend(zp::blend_mask);
    pf.fill_rect(100, 100, 10, 10);
    const zp::Picture pic = zp::read_back(pf);  // before the flip: the back buffer is ours
    ASSERT_EQ(pic.w, 640);
    EXPECT_EQ(pic.at(105, 105), 0x0AC81Eu);
    EXPECT_EQ(pic.at(95, 105), 0u);
    // No window manager here: the borders count as none.
    pf.move_window(40, 30);
    const zp::Rect r = pf.window_rect();
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    const zp::Rect d = pf.desktop_rect();
    EXPECT_GT(d.right - d.left, 0);
    pf.set_window_icon(zp::Picture{2, 2, {0xFF0000, 0, 0, 0x00FF00}});
    pf.hide_pointer();
    pf.flip();
}

TEST(window_test, full_screen_keeps_a_640_by_480_picture) {
    use_video_driver("offscreen");
    zp::Platform pf;
    ASSERT_TRUE(init_window(pf));
    if (!pf.open_graphics(zp::GraphicsMode::fullscreen, 640, 480)) GTEST_SKIP() << pf.error();
    EXPECT_EQ(pf.graphics_width(), 640);
    EXPECT_EQ(pf.graphics_height(), 480);
    pf.move_mouse(900, -20);  // the pointer stays in the picture
    EXPECT_EQ(pf.mouse_x(), 639);
    EXPECT_EQ(pf.mouse_y(), 0);
    pf.set_clear_color(0, 0, 255);
    pf.clear();
    const zp::Picture pic = zp::read_back(pf);
    ASSERT_EQ(pic.w, 640);
    EXPECT_EQ(pic.at(320, 240), 0x0000FFu);
}

TEST(window_test, graphics_that_cannot_be_opened_say_why) {
    use_video_driver("no-such-driver");
    zp::Platform pf;
    ASSERT_TRUE(init_window(pf));
    EXPECT_FALSE(pf.open_graphics(zp::GraphicsMode::window, 640, 480));
    EXPECT_EQ(pf.error().rfind("cannot open graphics", 0), 0u) << pf.error();
    // Everything else still answers normally.
    pf.clear();
    pf.flip();
    EXPECT_TRUE(zp::read_back(pf).empty());
    EXPECT_EQ(pf.key_hits(zp::key_escape), 0);
}

TEST(window_test, with_no_display_the_question_takes_ok_at_once) {
    use_video_driver("no-such-driver");
    zp::Platform pf;
    ASSERT_TRUE(init_window(pf));
    pf.set_title("Zantiple");
    EXPECT_TRUE(pf.ask_ok_cancel("Run this game in a window?"));
}

TEST(window_test, an_injected_answer_is_used_in_any_mode) {
    zp::Platform pf;
    ASSERT_TRUE(init_window(pf));
    zp::inject_answer(pf, false);
    EXPECT_FALSE(pf.ask_ok_cancel("Run this game in a window?"));
}

}  // namespace
