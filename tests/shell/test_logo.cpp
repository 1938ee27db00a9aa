// The studio logo's own loop: its length untouched, the fade, the skip
// inputs in their order, the close request and the flush at its end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "shell/logo.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// One showing of the logo on a fresh game, pass by pass.
struct logo_run {
    std::unique_ptr<test::TestGame> tg = test::make_headless({test::media::full});
    Game& g = tg->game();
    int passes = 0;
    std::map<int, uint32_t> centre;  // the logo's middle pixel after chosen passes

    // Runs the logo; `input` is called before each pass with its number (1 on).
    void run(const std::function<void(int)>& input = {}, const std::set<int>& looks = {}) {
        g.on_frame_start = [&] {
            if (looks.count(passes) != 0) centre[passes] = tg->picture().at(320, 220);
            ++passes;
            if (input) input(passes);
        };
        show_logo(g, -20);
        g.on_frame_start = nullptr;
        if (looks.count(passes) != 0) centre[passes] = tg->picture().at(320, 220);
    }
};

int level(uint32_t c) { return (c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff); }

TEST(logo_test, untouched_it_holds_226_frames_and_fades_in_249_more) {
    logo_run r;
    Game& g = r.g;
    r.run({}, {1, 2, 100, 225, 226, 227, 228, 350, 474, 475});
    EXPECT_EQ(r.passes, 475);
    auto& c = r.centre;
    ASSERT_NE(c[1], 0u);
    for (int k : {2, 100, 225, 226}) EXPECT_EQ(c[k], c[1]) << k;
    // The fade begins with the 227th frame and dims on to the last.
    EXPECT_LT(level(c[227]), level(c[226]));
    EXPECT_LE(level(c[228]), level(c[227]));
    EXPECT_LT(level(c[350]), level(c[228]));
    EXPECT_LT(level(c[474]), level(c[350]));
    EXPECT_LE(level(c[475]), level(c[474]));
    // The title tune plays on; the drawing state is left for the menus.
    EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
    EXPECT_EQ(blend(g.pf), blend_mask);
    EXPECT_EQ(alpha(g.pf), 1.0f);
    EXPECT_EQ(g.quit_requested, 0);
}

// The first frame: the whole logo, centred on (320, 220).
TEST(logo_test, the_logo_is_centred_above_the_middle) {
    logo_run r;
    Picture first;
    r.g.on_frame_start = [&] {
        if (++r.passes == 2) {
            first = r.tg->picture();
            r.tg->press(key_escape);
        }
    };
    show_logo(r.g, -20);
    ASSERT_EQ(r.passes, 2);
    const ImageId logo = r.g.pf.load_image(r.g.pf.embedded("graphx\\qllogo.png"));
    r.g.pf.centre_handle(logo);
    EXPECT_TRUE(test::shows(r.g.pf, first, [&] {
        r.g.pf.set_color(255, 255, 255);
        r.g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
        r.g.pf.draw_image(logo, 320, 220, 0);
    }));
}

// The pass in which an input ends the logo.
TEST(logo_test, skip_inputs_and_the_close_request) {
    const struct {
        const char* name;
        int at;  // 0: before the logo starts
        std::function<void(test::TestGame&)> act;
        int passes;
        int quit;
    } cases[] = {
        {"Escape before the first frame", 0, [](test::TestGame& t) { t.press(key_escape); }, 1, 0},
        {"Escape", 40, [](test::TestGame& t) { t.press(key_escape); }, 40, 0},
        {"Space", 40, [](test::TestGame& t) { t.press(key_space); }, 40, 0},
        {"left click", 40, [](test::TestGame& t) { inject_mouse_button(t.pf(), mouse_left); }, 40, 0},
        {"joystick button 0", 40, [](test::TestGame& t) { t.joy_button(0); }, 40, 0},
        {"close while fading", 300, [](test::TestGame& t) { t.close(); }, 300, 1},
        {"Enter does not skip", 40, [](test::TestGame& t) { t.press(key_enter); }, 475, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logo_run r;
        if (c.at == 0) c.act(*r.tg);
        r.run([&](int pass) {
            if (pass == c.at) c.act(*r.tg);
        });
        EXPECT_EQ(r.passes, c.passes);
        EXPECT_EQ(r.g.quit_requested, c.quit);
    }
}

// Escape is read first; the joystick hit of the same frame is neither read
// nor flushed, while the keyboard and mouse are.
TEST(logo_test, escape_with_joystick_button_0_leaves_the_joystick_hit_pending) {
    logo_run r;
    Game& g = r.g;
    r.tg->press(key_escape);
    r.tg->joy_button(0);
    r.tg->joy_button(1);
    r.tg->press(key_enter);
    inject_mouse_button(r.tg->pf(), mouse_right);
    r.run();
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(g.pf.joy_hits(0), 1);
    EXPECT_EQ(g.pf.joy_hits(1), 1);
    EXPECT_EQ(g.pf.key_hits(key_enter), 0);
    EXPECT_EQ(g.pf.mouse_hits(mouse_right), 0);
}

}  // namespace
}  // namespace zp
