// The frame background: the board by screen, the editor's shade and help
// line, the menus' credits line and its scrolling, the frame picture on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "shell/background.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

class background_test : public ::testing::Test {
protected:
    background_test() : tg(test::media::full), g(tg.game()), pf(tg.pf()) {
        board_tag::new_board(g, 0);
        pf.set_color(255, 255, 255);
    }

    Picture frame_in(int state) {
        g.game_state = state;
        draw_background(g);
        return read_back(pf);
    }

    test::TestGame tg;
    Game& g;
    Platform& pf;
};

TEST_F(background_test, the_scroll_texts_are_the_help_line_and_our_credits) {
    EXPECT_EQ(g.help_text.size(), 704u);
    EXPECT_EQ(g.help_text.rfind("  welcome to the zantiple board editor >> ", 0), 0u);
    const std::string& c = g.credits_text;
    EXPECT_GE(c.size(), 180u);
    EXPECT_LE(c.size(), 240u);
    EXPECT_EQ(c.rfind("  zantiple", 0), 0u);
    for (const char* part : {"1.0", "2026", "quillwort lab", "concept", "design", "graphics",
                             "sound", "code", " >> "}) {
        EXPECT_NE(c.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(c.substr(c.size() - 3), " >>");
}

struct line_case {
    const char* what;
    int state;
    bool help;  // the help line, else the credits line
};

// Each line enters at 548, moves 2 left a frame down to the smallest even x
// not below minus its width, and is at 548 again in the frame after.
TEST_F(background_test, a_line_scrolls_from_548_to_its_width_left_of_0_and_starts_again) {
    const line_case cases[] = {
        {"credits in the main menu", state_menu, false},
        {"credits in the pause menu", state_pause, false},
        {"help in the editor", state_editor, true},
    };
    for (const line_case& lc : cases) {
        for (const char* text : {"", "abc", "a wider line of text"}) {
            SCOPED_TRACE(testing::Message() << lc.what << ": '" << text << "'");
            std::string& line = lc.help ? g.help_text : g.credits_text;
            int& scroll = lc.help ? g.help_scroll_x : g.credits_scroll_x;
            line = text;
            scroll = 548;
            g.game_state = lc.state;
            const int w = pf.text_width(text);
            ASSERT_EQ(w, 18 * static_cast<int>(line.size()));
            std::vector<int> drawn_at;
            do {
                drawn_at.push_back(scroll);
                draw_background(g);
            } while (scroll != 548 && drawn_at.size() < 2000);
            const int last = -w + (w % 2);
            ASSERT_EQ(drawn_at.size(), static_cast<size_t>((548 - last) / 2 + 1));
            for (size_t k = 0; k < drawn_at.size(); ++k) {
                ASSERT_EQ(drawn_at[k], 548 - 2 * static_cast<int>(k));
            }
        }
    }
}

TEST_F(background_test, a_line_moves_only_in_the_frames_that_draw_it) {
    g.credits_scroll_x = 300;
    g.help_scroll_x = 200;
    for (int state : {state_game, state_board_select, state_editor}) frame_in(state);
    EXPECT_EQ(g.credits_scroll_x, 300);
    EXPECT_EQ(g.help_scroll_x, 198);  // the editor with the help line shown
    g.help_visible = 0;
    frame_in(state_editor);
    frame_in(state_menu);
    EXPECT_EQ(g.help_scroll_x, 198);
    EXPECT_EQ(g.credits_scroll_x, 298);
}

// In the board's opening, each line as drawn over what lies under it (the
// help bar in the editor): its top left at (scroll, 443), in its green.
TEST_F(background_test, the_lines_run_along_the_board_bottom) {
    const struct {
        const char* what;
        int state;
        bool help;
        int r, g, b;
    } cases[] = {{"credits", state_menu, false, 10, 250, 10}, {"help", state_editor, true, 10, 255, 10}};
    g.editor_mode = edit_plot;
    g.help_visible = 1;
    for (const auto& c : cases) {
        for (int x : {100, 400, -300}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << x);
            int& scroll = c.help ? g.help_scroll_x : g.credits_scroll_x;
            const std::string& line = c.help ? g.help_text : g.credits_text;
            scroll = 548;  // the line not yet in the opening: what lies under it
            frame_in(c.state);
            pf.set_color(c.r, c.g, c.b);
            g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
            pf.draw_text(line, static_cast<float>(x), 443);
            const Picture want = read_back(pf);
            const Picture under = frame_in(c.state);
            scroll = x;
            const Picture got = frame_in(c.state);
            int inked = 0, differ = 0;
            for (int py = 10; py < 470; ++py) {
                for (int px = 90; px < 550; ++px) {
                    inked += want.at(px, py) != under.at(px, py);
                    differ += got.at(px, py) != want.at(px, py);
                }
            }
            EXPECT_GT(inked, 200);
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST_F(background_test, the_board_shows_in_a_game_the_editor_and_selection_but_not_the_menus) {
    for (int state : {state_game, state_editor, state_board_select}) {
        EXPECT_NE(frame_in(state).at(320, 240), 0u) << state;
    }
    for (int state : {state_menu, state_pause}) {
        const Picture pic = frame_in(state);
        EXPECT_EQ(pic.at(320, 240), 0u) << state;
        EXPECT_EQ(pic.at(113, 33), 0u) << state;
        EXPECT_NE(pic.at(5, 5), 0u) << state;  // the frame picture around it
    }
}

TEST_F(background_test, the_editor_shades_the_board_behind_its_palette_questions_and_bars) {
    g.help_visible = 0;
    g.editor_mode = edit_plot;
    const uint32_t plain = frame_in(state_editor).at(320, 240);
    g.editor_mode = edit_file;
    EXPECT_EQ(frame_in(state_editor).at(320, 240), plain);
    for (int mode : {edit_select, edit_clear, edit_load, edit_save}) {
        g.editor_mode = mode;
        const uint32_t shaded = frame_in(state_editor).at(320, 240);
        EXPECT_NE(shaded, plain) << mode;
        EXPECT_LT(shaded >> 16, plain >> 16) << mode;  // darker red
    }
}

TEST_F(background_test, the_help_bar_lies_along_the_board_bottom_while_help_is_shown) {
    g.editor_mode = edit_plot;
    g.help_visible = 0;
    const uint32_t without = frame_in(state_editor).at(300, 465);
    g.help_visible = 1;
    g.help_scroll_x = 548;  // the text has not yet entered; only the bar shows
    const uint32_t with = frame_in(state_editor).at(300, 465);
    EXPECT_NE(with, without);
    EXPECT_GT((with >> 8) & 0xFF, (with >> 16) & 0xFF);  // a green tint
}

TEST_F(background_test, the_frame_is_drawn_upright_after_a_turned_rotator) {
    const Picture upright = frame_in(state_game);
    board_tag& last = g.board_cells[99];
    last.tile2 = tile_rotator_right;
    last.rotator_rot = 45;
    const Picture after_rotator = frame_in(state_game);
    EXPECT_EQ(rotation(pf), 0.0f);
    EXPECT_EQ(pf.scale_x(), 1.0f);
    EXPECT_EQ(pf.scale_y(), 1.0f);
    EXPECT_EQ(blend(pf), blend_mask);
    // Outside the board the two pictures are the same frame picture.
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            if (x >= 90 && x < 550 && y >= 10 && y < 470) continue;
            ASSERT_EQ(after_rotator.at(x, y), upright.at(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace zp
