// The board selection: stepping the number with wrap-around, its two-digit
// display, the pad rule, the hover zones, the start of a game, and the frame
// of a click still showing the old board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "shell/board_select.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using sounds = std::vector<const PcmSound*>;

class board_select_test : public ::testing::Test {
protected:
    std::unique_ptr<test::TestGame> tg = test::make_headless({test::media::full});
    Game& g = tg->game();

    // As the main menu's "start game" leaves it.
    void open(int number, int kind = 0) {
        g.board_number = number;
        g.board_kind = kind;
        board_tag::load_board(g, number, kind);
        g.game_state = state_board_select;
    }
    sounds frame() { return tg->step_heard(); }
    sounds click(int x, int y) { return tg->click_heard(x, y); }
    // Floor codes of a standard board, straight from its file.
    std::vector<int> standard_floor(int number) const {
        const auto bytes = g.pf.embedded("maps\\zantiple\\board" + std::to_string(number) + ".dat");
        std::vector<int> out;
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            out.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | bytes[i + 3] << 24);
        }
        return out;
    }
    std::vector<int> floor() const {
        std::vector<int> out;
        for (const board_tag& c : g.board_cells) out.push_back(c.tile1);
        return out;
    }
};

TEST_F(board_select_test, prev_and_next_wrap_between_1_and_30) {
    const struct {
        int from;
        int x;
        int to;
    } cases[] = {{1, 120, 30}, {30, 270, 1}, {2, 120, 1}, {29, 270, 30}, {12, 270, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        open(c.from);
        const sounds heard = click(c.x, 20);
        EXPECT_EQ(g.board_number, c.to);
        EXPECT_EQ(heard, sounds{(c.x == 120 ? g.snd_promoff : g.snd_promon).get()});
        EXPECT_EQ(floor(), standard_floor(c.to));
        EXPECT_EQ(g.game_state, state_board_select);
    }
}

TEST_F(board_select_test, custom_kind_steps_to_custom_files) {
    test::TempDir dir;
    dir.make_dir("Boards");
    test::Options opt{test::media::full};
    opt.program_dir = dir.path();
    auto other = test::make_headless(opt);
    Game& h = other->game();
    h.board_number = 4;
    h.board_kind = 1;
    h.game_state = state_board_select;
    other->click(mouse_left, 270, 20);
    other->step();
    // Board 5 has no custom file: all floor.
    EXPECT_EQ(h.board_number, 5);
    for (const board_tag& c : h.board_cells) EXPECT_EQ(c.tile1, tile_floor);
}

// The ink of the number, right-aligned on x 540 with a leading zero.
TEST_F(board_select_test, number_shows_two_digits_right_aligned_at_540) {
    for (int number : {1, 9, 10, 30}) {
        SCOPED_TRACE(number);
        open(number);
        tg->move(300, 300);
        frame();
        const Picture pic = tg->picture();
        int left = 640, right = -1;
        for (int y = 10; y < 40; ++y) {
            for (int x = 495; x < 549; ++x) {
                if (((pic.at(x, y) >> 8) & 0xff) > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_LT(right, 540);
        EXPECT_GE(right, 532);
        // Two characters of 18 pixels: ink begins in the first one.
        EXPECT_GE(left, 504);
        EXPECT_LT(left, 522);
    }
}

TEST_F(board_select_test, pad_rule_counts_floor_codes_only) {
    const struct {
        const char* name;
        std::function<void(Game&)> edit;
        int valid;
    } cases[] = {
        {"board 1 as it is", [](Game&) {}, 1},
        {"two green start pads", [](Game& h) { h.board_cells[0].tile1 = tile_p1_start; }, 0},
        {"two blue charge pads", [](Game& h) { h.board_cells[0].tile1 = tile_p2_charge; }, 0},
        {"no blue charge pad", [](Game& h) { h.board_cells[80].tile1 = tile_floor; }, 0},
        {"no green start pad", [](Game& h) { h.board_cells[10].tile1 = tile_floor; }, 0},
        {"blue charge pad only in the overlay",
         [](Game& h) {
             h.board_cells[80].tile1 = tile_floor;
             h.board_cells[80].tile2 = tile_p2_charge;
         },
         0},
        {"an extra pad in the overlay", [](Game& h) { h.board_cells[0].tile2 = tile_p1_start; }, 1},
        {"all floor", [](Game& h) { board_tag::new_board(h, 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(1);
        ASSERT_EQ(g.board_cells[10].tile1, tile_p1_start);
        ASSERT_EQ(g.board_cells[80].tile1, tile_p2_charge);
        c.edit(g);
        EXPECT_EQ(board_is_valid(g), c.valid);
        const std::vector<int> before = floor();
        const Channel tune = g.music_channel;
        const sounds heard = click(450, 20);
        if (c.valid == 1) {
            EXPECT_EQ(g.game_state, state_game);
            EXPECT_EQ(heard, sounds{g.snd_runproms.get()});
        } else {
            // Refused: nothing but the sound.
            EXPECT_EQ(g.game_state, state_board_select);
            EXPECT_EQ(heard, sounds{g.snd_bdinvalid.get()});
            EXPECT_EQ(floor(), before);
            EXPECT_TRUE(g.music_channel.slot == tune.slot && g.music_channel.gen == tune.gen);
        }
    }
}

TEST_F(board_select_test, start_accepts_a_valid_board_in_every_player_mode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        open(1);
        g.player_mode = mode;
        const sounds heard = click(450, 20);
        EXPECT_EQ(heard, sounds{g.snd_runproms.get()});
        EXPECT_EQ(g.game_state, state_game);
        EXPECT_EQ(g.play_phase, phase_deal);
        EXPECT_EQ(g.turn_player, mode == 1 ? 1 : 0);
        // The blocks of the overlay are made after the game's lists were emptied.
        EXPECT_EQ(g.block_list.size(), 2u);
        EXPECT_EQ(g.players[0].x, static_cast<float>(g.board_cells[10].x));
        EXPECT_EQ(g.players[1].y, static_cast<float>(g.board_cells[89].y));
        EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
        EXPECT_EQ(g.pf.mouse_x(), 320);
        EXPECT_EQ(g.pf.mouse_y(), 220);
    }
}

// Where a click on the bar lands, from board 5 (a valid board).
TEST_F(board_select_test, hover_zones) {
    const struct {
        int x, y;
        int number;  // the board number after the click
        int state;
    } cases[] = {
        {0, 20, 4, state_board_select},    {99, 20, 4, state_board_select},
        {100, 0, 4, state_board_select},   {249, 29, 4, state_board_select},
        {250, 20, 6, state_board_select},  {399, 20, 6, state_board_select},
        {400, 20, 5, state_game},          {549, 20, 5, state_game},
        {550, 20, 5, state_board_select},  {639, 20, 5, state_board_select},
        {120, 30, 5, state_board_select},  {300, 200, 5, state_board_select},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        open(5);
        click(c.x, c.y);
        EXPECT_EQ(g.board_number, c.number);
        EXPECT_EQ(g.game_state, c.state);
        // The click is taken whether or not a label is hovered.
        EXPECT_EQ(g.pf.mouse_hits(mouse_left), 0);
    }
}

TEST_F(board_select_test, joystick_button_0_clicks_when_the_mouse_has_none) {
    open(5);
    tg->move(270, 20);
    tg->joy_button(0);
    frame();
    EXPECT_EQ(g.board_number, 6);
}

// The bar's labels where a player reads them, the hovered one lit; in the
// editor's load bar the third reads "edit".
TEST_F(board_select_test, labels_by_screen_and_hover) {
    const struct {
        int state;
        int px;       // the pointer, at y 25, or below the bar
        int hovered;  // -1: none
    } cases[] = {
        {state_board_select, 235, 0}, {state_board_select, 380, 1}, {state_board_select, 530, 2},
        {state_board_select, -1, -1}, {state_editor, 380, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", hovered " << c.hovered);
        open(1);
        g.game_state = c.state;
        g.editor_mode = edit_load;
        tg->move(c.px < 0 ? 300 : c.px, c.px < 0 ? 300 : 25);
        frame();
        const Picture pic = tg->picture();
        const std::string labels[3] = {"<< prev", "next >>", c.state == state_editor ? "edit" : "start"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(labels[i]);
            // Green ink, the pointer's box left out.
            const int mx = g.pf.mouse_x(), my = g.pf.mouse_y();
            const auto green_over = [&](uint32_t level) {
                return [=](int x, int y, uint32_t px) {
                    return ((px >> 8) & 0xff) > level && (px >> 16) < 100 &&
                           !(x >= mx && x < mx + 20 && y >= my && y < my + 20);
                };
            };
            std::vector<bool> want = test::cells_of(labels[i]);
            if (i == 2) want.pop_back();  // the number follows
            EXPECT_EQ(test::inked_cells(pic, 100 + 150 * i, 13, static_cast<int>(want.size()), green_over(150)), want);
            const std::vector<bool> lit_cells = test::inked_cells(pic, 100 + 150 * i, 13, 5, green_over(230));
            EXPECT_EQ(std::count(lit_cells.begin(), lit_cells.end(), true) > 0, i == c.hovered);
        }
    }
}

// The side panels draw the pointer here, over themselves, where this
// frame's stick move has put it.
TEST_F(board_select_test, the_pointer_lies_over_the_side_panels) {
    for (const int x : {30, 590}) {
        SCOPED_TRACE(x);
        open(1);
        tg->move(x - 4, 430);  // on the power panel
        tg->joy_axes(1.0f, 0.0f);
        frame();
        tg->joy_axes(0.0f, 0.0f);
        ASSERT_EQ(g.pf.mouse_x(), x);
        const Picture pic = tg->picture();
        EXPECT_TRUE(test::shows(g.pf, pic, [&] {
            g.pf.set_color(255, 255, 255);
            g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
            g.pf.draw_image(g.pointer_image, static_cast<float>(x), 430, 0);
        }));
    }
}

// Number and board are drawn before the click acts; the next frame shows
// the new board.
TEST_F(board_select_test, click_frame_still_shows_the_old_board) {
    open(1);
    tg->move(300, 20);
    frame();
    const Picture before = tg->picture();
    click(300, 20);
    const Picture during = tg->picture();
    EXPECT_EQ(g.board_number, 2);
    frame();
    const Picture after = tg->picture();
    auto same = [](const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (a.at(x, y) != b.at(x, y)) return false;
            }
        }
        return true;
    };
    // The number at the bar's right end, and the board below the bar.
    EXPECT_TRUE(same(before, during, 495, 10, 548, 39));
    EXPECT_TRUE(same(before, during, 90, 40, 549, 469));
    EXPECT_FALSE(same(before, after, 495, 10, 548, 39));
    EXPECT_FALSE(same(before, after, 90, 40, 549, 469));
}

}  // namespace
}  // namespace zp
