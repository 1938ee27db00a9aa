// The side panels, read back from the offscreen picture: each mode of the
// card slots, the plate and the power panel at its place in both panels, the
// charging bars, the programming counter, the idle lights and the pointer.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/hud.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Where one robot's panel puts its pieces (top-left corners).
struct layout {
    int card_x, mark_x, plate_x, power_x, bar_x, tens_x, units_x;
    int light_first, plate_base, power_base, bar_frame;
};
constexpr layout panel_of[2] = {
    {26, 17, 8, 8, 11, 54, 62, 0, 0, 0, 0},
    {576, 618, 568, 568, 571, 614, 622, 10, 4, 6, 1},
};
int mark_y(int i) { return 14 + 37 * i; }
int card_y(int i) { return 8 + 37 * i; }

struct box {
    int x0, y0, x1, y1;  // inclusive, in screen pixels
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class hud_test : public ::testing::Test {
protected:
    std::unique_ptr<test::TestGame> tg = test::make_headless({test::media::full});
    Game& g = tg->game();
    Picture pic;

    void SetUp() override {
        g.game_state = state_menu;
        g.play_phase = phase_deal;
        for (player_tag& p : g.players) {
            for (int i = 0; i < 10; ++i) {
                p.prom[i] = i % 12 + 1;
                p.promset[i] = i % 3 == 0 ? 1 : 0;
            }
        }
    }

    // The panels alone on a cleared picture.
    void draw() {
        g.pf.set_clear_color(0, 0, 0);
        g.pf.clear();
        draw_hud(g);
        pic = read_back(g.pf);
    }

    // Every visible pixel of the frame stands on the picture with its
    // top-left corner at (x, y), but those under `skip`.
    bool shows(ImageId img, int frame, int x, int y, const std::vector<box>& skip = {}) const {
        const Picture f = frame_pixels(g.pf, img, frame);
        int seen = 0;
        for (int fy = 0; fy < f.h; ++fy) {
            for (int fx = 0; fx < f.w; ++fx) {
                const uint32_t c = f.at(fx, fy);
                if (c == 0) continue;
                bool skipped = false;
                for (const box& b : skip) skipped = skipped || b.holds(x + fx, y + fy);
                if (skipped) continue;
                if (pic.at(x + fx, y + fy) != c) return false;
                ++seen;
            }
        }
        return seen > 0;
    }
    // Every visible pixel of frame a is a pixel of frame b too.
    bool within(ImageId img, int a, int b) const {
        const Picture fa = frame_pixels(g.pf, img, a);
        const Picture fb = frame_pixels(g.pf, img, b);
        for (int y = 0; y < fa.h; ++y) {
            for (int x = 0; x < fa.w; ++x) {
                if (fa.at(x, y) != 0 && fa.at(x, y) != fb.at(x, y)) return false;
            }
        }
        return true;
    }
    bool blank(const box& b) const {
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                if (pic.at(x, y) != 0) return false;
            }
        }
        return true;
    }
    ImageId glyphs(int r) const { return r == 0 ? g.glyphs_green : g.glyphs_blue; }

    // The bar slots and digits lie over the power panel's picture.
    static std::vector<box> power_covers(int r) {
        const int x = panel_of[r].power_x;
        return {{x + 3, 426, x + 62, 443}, {x + 46, 459, x + 58, 467}};
    }
    int bars_shown(int r) const {
        int n = 0;
        while (n < 6 && shows(g.bar_image, panel_of[r].bar_frame, panel_of[r].bar_x + 10 * n, 426)) ++n;
        for (int k = n; k < 6; ++k) {
            if (shows(g.bar_image, panel_of[r].bar_frame, panel_of[r].bar_x + 10 * k, 426)) return -1;
        }
        return n;
    }
};

TEST_F(hud_test, card_slots_and_plate_in_each_top_mode) {
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r == 0 ? "green" : "blue");
        const layout& L = panel_of[r];
        player_tag& p = g.players[r];
        p.bstatus = 2;  // no power panel in the way
        g.players[1 - r].tstatus = 0;
        g.players[1 - r].bstatus = 0;
        const box plate{L.plate_x, 386, L.plate_x + 63, 413};

        // Idle: standby and unlit plates in turn, the lights in the slots.
        for (int ctr : {0, 1}) {
            p.tstatus = 2;
            p.tstatus_ctr = ctr;
            p.ts_tmr = 0;
            g.hud_tick = 0;
            const std::array<int, 32> lights = g.hud_lights;
            draw();
            EXPECT_TRUE(shows(g.top_panel_image, L.plate_base + ctr, L.plate_x, 386));
            EXPECT_FALSE(shows(g.top_panel_image, L.plate_base + 1 - ctr, L.plate_x, 386));
            for (int i = 0; i < 10; ++i) {
                // The left column's second chip window sits a pixel lower.
                const int y = r == 0 && i == 1 ? 52 : mark_y(i);
                EXPECT_TRUE(shows(glyphs(r), lights[L.light_first + i], L.mark_x, y)) << i;
                EXPECT_FALSE(shows(g.card_image, p.prom[i] - 1, L.card_x, card_y(i))) << i;
            }
        }
        // Running: the blink phase picks the running plate or the unlit one.
        for (int ctr : {0, 1}) {
            p.tstatus = 3;
            p.tstatus_ctr = ctr;
            p.ts_tmr = 0;
            draw();
            EXPECT_TRUE(shows(g.top_panel_image, ctr == 0 ? L.plate_base + 3 : 8, L.plate_x, 386));
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(shows(glyphs(r), 18 + p.promset[i], L.mark_x, mark_y(i))) << i;
                EXPECT_TRUE(shows(g.card_image, p.prom[i] - 1, L.card_x, card_y(i))) << i;
            }
        }
        // Programming: the run prompt only once a card is marked.
        p.tstatus = 4;
        p.pr_ctr = 0;
        draw();
        EXPECT_TRUE(blank(plate));
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(shows(glyphs(r), 18 + p.promset[i], L.mark_x, mark_y(i))) << i;
            EXPECT_TRUE(shows(g.card_image, p.prom[i] - 1, L.card_x, card_y(i))) << i;
        }
        p.pr_ctr = 2;
        draw();
        EXPECT_TRUE(shows(g.top_panel_image, L.plate_base + 2, L.plate_x, 386));
        // Any other mode draws nothing there.
        p.tstatus = 0;
        draw();
        EXPECT_TRUE(blank({L.plate_x, 8, L.plate_x + 63, 413}));
        p.tstatus = 0;
        p.bstatus = 0;
    }
}

// The mark of the left column's second slot stands at y 51, its light at 52.
TEST_F(hud_test, left_second_slot_mark_and_light) {
    player_tag& p = g.players[0];
    p.bstatus = 2;
    p.tstatus = 3;
    draw();
    EXPECT_TRUE(shows(g.glyphs_green, 18 + p.promset[1], 17, 51));
    EXPECT_FALSE(shows(g.glyphs_green, 18 + p.promset[1], 17, 52));
    p.tstatus = 2;
    g.hud_tick = 0;
    const int light = g.hud_lights[1];
    draw();
    EXPECT_TRUE(shows(g.glyphs_green, light, 17, 52));
    EXPECT_FALSE(shows(g.glyphs_green, light, 17, 51));
}

TEST_F(hud_test, power_panel_in_each_bottom_mode) {
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r == 0 ? "green" : "blue");
        const layout& L = panel_of[r];
        player_tag& p = g.players[r];
        p.tstatus = 0;
        g.players[1 - r].tstatus = 0;
        g.players[1 - r].bstatus = 2;

        // Charging: CHARGING and SYSTEM in turn, no digits.
        for (int ctr : {0, 1}) {
            p.bstatus = 0;
            p.bstatus_ctr = ctr;
            p.bs_tmr = 0;
            p.power = 40.0f;
            draw();
            EXPECT_TRUE(shows(g.bottom_panel_image, L.power_base + ctr, L.power_x, 423, power_covers(r)));
            EXPECT_EQ(bars_shown(r), 2);
            EXPECT_FALSE(shows(glyphs(r), 0, L.tens_x, 459));
        }
        // Lives: POWER LEFT, a bar and the units digit per life.
        for (int lives : {0, 3, 6}) {
            SCOPED_TRACE(lives);
            p.bstatus = 1;
            p.power = static_cast<float>(lives);
            draw();
            EXPECT_TRUE(shows(g.bottom_panel_image, L.power_base + 5, L.power_x, 423, power_covers(r)));
            EXPECT_EQ(bars_shown(r), lives);
            EXPECT_TRUE(shows(glyphs(r), 0, L.tens_x, 459));
            EXPECT_TRUE(shows(glyphs(r), lives, L.units_x, 459));
            EXPECT_EQ(p.power, static_cast<float>(lives));
        }
        // Programming: POWER PROM reads the marks plus one; the bars the lives.
        for (int marks = 0; marks <= 6; ++marks) {
            SCOPED_TRACE(marks);
            p.bstatus = 4;
            p.pr_ctr = marks;
            p.power = 4.0f;
            draw();
            EXPECT_TRUE(shows(g.bottom_panel_image, L.power_base + 4, L.power_x, 423, power_covers(r)));
            EXPECT_TRUE(shows(glyphs(r), 0, L.tens_x, 459));
            EXPECT_TRUE(shows(glyphs(r), marks + 1, L.units_x, 459));
            // Not the number of marks itself (where that digit's segments
            // are not all part of the other one).
            if (!within(glyphs(r), marks, marks + 1)) {
                EXPECT_FALSE(shows(glyphs(r), marks, L.units_x, 459));
            }
            EXPECT_EQ(bars_shown(r), 4);
        }
        p.bstatus = 3;
        draw();
        EXPECT_TRUE(blank({L.power_x, 423, L.power_x + 63, 471}));
        p.bstatus = 2;
    }
}

// The power before the panel's frame and the bars that frame shows.
TEST_F(hud_test, charging_bars_follow_the_power) {
    const struct {
        float before, after;
        int bars;
    } cases[] = {
        {0.0f, 0.5f, 0},   {14.0f, 14.5f, 0}, {14.5f, 15.0f, 1}, {29.5f, 30.0f, 2},
        {44.5f, 45.0f, 3}, {59.0f, 59.5f, 3}, {59.5f, 60.0f, 4}, {74.5f, 75.0f, 5},
        {89.0f, 89.5f, 5}, {89.5f, 90.0f, 6}, {98.5f, 99.0f, 6}, {99.0f, 0.0f, 0},
    };
    for (int r = 0; r < 2; ++r) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "robot " << r << " from " << c.before);
            g.players[r].tstatus = 0;
            g.players[r].bstatus = 0;
            g.players[r].power = c.before;
            draw();
            EXPECT_EQ(g.players[r].power, c.after);
            EXPECT_EQ(bars_shown(r), c.bars);
        }
    }
}

// The lights step every 16 frames, and only while their panel idles.
TEST_F(hud_test, idle_lights_advance_only_in_top_mode_2) {
    auto advanced = [](int light, int steps) {
        for (int k = 0; k < steps; ++k) light = light == 17 ? 10 : light + 1;
        return light;
    };
    g.players[0].tstatus = 2;
    g.players[1].tstatus = 3;
    g.hud_tick = 0;
    const std::array<int, 32> start = g.hud_lights;
    for (int k = 0; k < 15; ++k) draw_hud(g);
    EXPECT_EQ(g.hud_lights, start);
    draw_hud(g);  // the 16th frame steps the idle panel's lights
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g.hud_lights[i], advanced(start[i], 1)) << i;
        EXPECT_EQ(g.hud_lights[10 + i], start[10 + i]) << i;
    }
    // Green programs for two steps' time, blue idles: only blue's move on.
    g.players[0].tstatus = 4;
    g.players[1].tstatus = 2;
    for (int k = 0; k < 32; ++k) draw_hud(g);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g.hud_lights[i], advanced(start[i], 1)) << i;
        EXPECT_EQ(g.hud_lights[10 + i], advanced(start[10 + i], 2)) << i;
    }
    // Back in mode 2, green's resume from the frames they had.
    g.players[0].tstatus = 2;
    for (int k = 0; k < 16 * 8; ++k) draw_hud(g);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.hud_lights[i], advanced(start[i], 9)) << i;
    // The untouched entries 20 to 31 never change.
    for (int i = 20; i < 32; ++i) EXPECT_EQ(g.hud_lights[i], start[i]) << i;
}

TEST_F(hud_test, lights_start_from_10_to_15) {
    for (int i = 0; i < 32; ++i) {
        EXPECT_GE(g.hud_lights[i], 10) << i;
        EXPECT_LE(g.hud_lights[i], 15) << i;
    }
}

// The pointer picture while a robot programs and in the board selection only.
TEST_F(hud_test, pointer_while_programming_and_in_the_board_selection) {
    const struct {
        int state, phase;
        bool drawn;
    } cases[] = {
        {state_game, phase_program, true},  {state_pause, phase_program, true},
        {state_menu, phase_program, true},  {state_board_select, phase_deal, true},
        {state_game, phase_execute, false}, {state_game, phase_deal, false},
        {state_menu, phase_deal, false},    {state_editor, phase_game_over, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", phase " << c.phase);
        for (player_tag& p : g.players) p.tstatus = p.bstatus = 0;
        g.game_state = c.state;
        g.play_phase = c.phase;
        g.pf.move_mouse(300, 200);
        draw();
        EXPECT_EQ(shows(g.pointer_image, 0, 300, 200), c.drawn);
    }
}

}  // namespace
}  // namespace zp
