// The main and pause menus through the frame loop: what a click does by the
// pointer's y, the greyed pause items, the volume steps heard in the mixed
// samples, the option cycles and "exit game".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "platform/scripted.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "shell/startup.hpp"
#include "support/session.hpp"

namespace zp {
namespace {

using test::sounds;

int item_y(int i) { return 168 + 40 * i; }

class menus_test : public ::testing::Test, protected test::session {
protected:
    void SetUp() override { at_menu(); }
    sounds click(int y) {
        tg->click(mouse_left, 320, y);
        return frame();
    }
    // A game in progress, paused by Escape.
    void pause_a_game() {
        board_tag::load_board(g, 1, 0);
        g.game_state = state_board_select;
        tg->click(mouse_left, 450, 20);
        frame();
        frame();
        tg->press(key_escape);
        frame();
        ASSERT_EQ(g.game_state, state_pause);
    }
    // The loudest sample of the next `frames` frames of mixed sound.
    float loudness(int frames = 6) {
        std::vector<float> buf(2 * 735);
        float peak = 0.0f;
        for (int f = 0; f < frames; ++f) {
            mix(g.pf, buf.data(), 735);
            for (float v : buf) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }
};

// Above item 0 and below item 6 a click only discards pending hits: here a
// pending Escape, which would otherwise end the program in this frame.
TEST_F(menus_test, click_outside_the_items_discards_pending_hits) {
    for (int y : {148, 100, 428, 470}) {
        SCOPED_TRACE(y);
        tg->press(key_escape);
        inject_mouse_button(tg->pf(), mouse_right);
        EXPECT_EQ(click(y), sounds{});
        EXPECT_EQ(g.game_state, state_menu);
        EXPECT_EQ(g.quit_requested, 0);
        EXPECT_EQ(g.pf.mouse_hits(mouse_right), 0);
    }
    // Just inside item 0 and item 6.
    click(427);
    EXPECT_EQ(g.quit_requested, 1);
    g.quit_requested = 0;
    EXPECT_EQ(click(149), sounds{g.snd_slctboard.get()});
    EXPECT_EQ(g.game_state, state_board_select);
    EXPECT_EQ(g.pf.mouse_x(), 435) << "onto the bar's start";
    EXPECT_EQ(g.pf.mouse_y(), 25);
}

TEST_F(menus_test, joystick_button_0_clicks_when_the_mouse_has_none) {
    tg->move(320, item_y(2));
    tg->joy_button(0);
    EXPECT_EQ(frame(), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.board_kind, 1);
    pause_a_game();
    tg->move(320, item_y(0));
    tg->joy_button(0);
    frame();
    EXPECT_EQ(g.game_state, state_game);
}

TEST_F(menus_test, greyed_pause_items_do_nothing) {
    pause_a_game();
    const int kind = g.board_kind, mode = g.player_mode;
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(click(item_y(i)), sounds{});
        EXPECT_EQ(g.game_state, state_pause);
        EXPECT_EQ(g.board_kind, kind);
        EXPECT_EQ(g.player_mode, mode);
    }
    // The items that act in the pause menu.
    EXPECT_EQ(click(item_y(4)), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.volume_labels[g.sound_level], "Off");
    EXPECT_EQ(click(item_y(0)), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.game_state, state_game);
    tg->press(key_escape);
    frame();
    g.credits_scroll_x = 300;
    EXPECT_EQ(click(item_y(6)), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.game_state, state_menu);
    EXPECT_EQ(g.credits_scroll_x, 298) << "the credits line runs on";
    EXPECT_EQ(g.pf.mouse_x(), 310);
    EXPECT_EQ(g.pf.mouse_y(), 168);
    EXPECT_EQ(g.players[0].tstatus, 2);
    EXPECT_EQ(g.players[1].bstatus, 0);
}

// The title and the seven labels with the options' values, each as it would
// be drawn alone: grown and lit when hovered, the pause menu's items 1 to 3
// grey even then.
TEST_F(menus_test, title_and_labels_as_drawn) {
    const char* kinds[2] = {"Standard", "Custom"};
    const char* modes[3] = {"1-green", "1-blue", "2-versus"};
    const char* levels[11] = {"Off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "Max"};
    const struct {
        bool pause;
        int hovered;  // -1: none
        int kind, mode, sound, music;
    } cases[] = {{false, 0, 0, 2, 10, 10}, {false, -1, 1, 0, 3, 0}, {false, 3, 0, 1, 0, 9},
                 {true, 2, 0, 2, 10, 10},  {true, 6, 1, 1, 5, 1},   {true, 1, 0, 0, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pause ? "pause menu" : "main menu") << ", item " << c.hovered);
        if (c.pause && g.game_state != state_pause) pause_a_game();
        g.board_kind = c.kind;
        g.player_mode = c.mode;
        g.sound_level = c.sound;
        g.music_level = c.music;
        const std::string labels[7] = {
            c.pause ? "Resume Game" : "start game",
            "board Editor",
            std::string("board: ") + kinds[c.kind],
            std::string("players: ") + modes[c.mode],
            std::string("sound volume: ") + levels[c.sound],
            std::string("music volume: ") + levels[c.music],
            c.pause ? "Quit Current Game" : "exit game",
        };
        tg->move(560, c.hovered < 0 ? 100 : item_y(c.hovered));  // clear of every label
        frame();
        const Picture pic = tg->picture();
        EXPECT_TRUE(test::shows(g.pf, pic, [&] {
            g.pf.set_color(180, 180, 180);
            g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
            g.pf.draw_image(g.title_image, 320, 80, 0);
        })) << "the title";
        for (int i = 0; i < 7; ++i) {
            const std::string& label = labels[i];
            const bool hot = i == c.hovered;
            EXPECT_TRUE(test::shows(g.pf, pic, [&] {
                if (c.pause && i >= 1 && i <= 3) {
                    g.pf.set_color(100, 100, 150);
                } else if (hot) {
                    g.pf.set_color(100, 255, 100);
                } else {
                    g.pf.set_color(10, 200, 10);
                }
                g.qldraw.sip(blend_alpha, 1.0f, 0.0f, hot ? 1.2f : 1.0f, hot ? 1.2f : 1.0f);
                g.qldraw.t3d(label, 320, static_cast<float>(item_y(i)), 0, 1);
            })) << label;
        }
    }
}

// The menus draw the pointer where it stood before this frame's stick move.
TEST_F(menus_test, the_pointer_picture_lags_the_stick_by_one_frame) {
    auto pointer_at = [&](const Picture& pic, int x, int y) {
        return test::shows(g.pf, pic, [&] {
            g.pf.set_color(255, 255, 255);
            g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
            g.pf.draw_image(g.pointer_image, static_cast<float>(x), static_cast<float>(y), 0);
        });
    };
    tg->move(200, 300);
    tg->joy_axes(1.0f, 0.0f);
    frame();
    tg->joy_axes(0.0f, 0.0f);
    EXPECT_EQ(g.pf.mouse_x(), 204);
    Picture pic = tg->picture();
    EXPECT_TRUE(pointer_at(pic, 200, 300));
    EXPECT_FALSE(pointer_at(pic, 204, 300));
    frame();
    pic = tg->picture();
    EXPECT_TRUE(pointer_at(pic, 204, 300));
}

TEST_F(menus_test, sound_volume_steps_from_max_to_off_silently_then_10_percent) {
    ASSERT_NE(g.snd_runproms, nullptr);
    EXPECT_EQ(click(item_y(4)), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.volume_labels[g.sound_level], "Off");
    EXPECT_EQ(g.sound_volume, 0.0f);
    EXPECT_EQ(loudness(), 0.0f);  // the click's own sound

    EXPECT_EQ(click(item_y(4)), sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.volume_labels[g.sound_level], "10%");
    EXPECT_EQ(g.sound_volume, 0.1f);
    EXPECT_GT(loudness(), 0.0f);

    for (int k = 0; k < 9; ++k) click(item_y(4));
    EXPECT_EQ(g.volume_labels[g.sound_level], "Max");
    click(item_y(4));
    EXPECT_EQ(g.volume_labels[g.sound_level], "Off");
}

TEST_F(menus_test, music_volume_reaches_the_playing_tune_at_once) {
    for (int state : {state_menu, state_pause}) {
        SCOPED_TRACE(state);
        if (state == state_pause) pause_a_game();
        g.pf.channel_stop(g.music_channel);
        loudness(600);  // the effects of the game's start die away
        g.music_level = 10;
        g.music_volume = 1.0f;
        play_music(g, tune_title);
        loudness(30);  // past the tune's first moments
        const float full = loudness(30);
        ASSERT_GT(full, 0.0f);
        EXPECT_EQ(click(item_y(5)), sounds{});  // no sound of its own
        EXPECT_EQ(g.volume_labels[g.music_level], "Off");
        EXPECT_EQ(loudness(30), 0.0f);
        click(item_y(5));
        EXPECT_EQ(g.volume_labels[g.music_level], "10%");
        const float tenth = loudness(30);
        EXPECT_GT(tenth, 0.0f);
        EXPECT_LT(tenth, full * 0.5f);
        EXPECT_EQ(g.game_state, state);
    }
}

TEST_F(menus_test, board_kind_and_player_mode_cycle) {
    const std::vector<int> kinds{1, 0, 1};
    for (int want : kinds) {
        EXPECT_EQ(click(item_y(2)), sounds{g.snd_runproms.get()});
        EXPECT_EQ(g.board_kind, want);
    }
    const std::vector<int> modes{0, 1, 2, 0};
    for (int want : modes) {
        EXPECT_EQ(click(item_y(3)), sounds{g.snd_runproms.get()});
        EXPECT_EQ(g.player_mode, want);
    }
    EXPECT_EQ(g.player_mode_names[g.player_mode], "1-green");
    EXPECT_EQ(g.board_kind_names[g.board_kind], "Custom");
}

// With "Standard" chosen, the editor still opens the custom board.
TEST(menus_editor_test, editor_item_opens_the_custom_board_without_music) {
    test::TempDir dir;
    dir.copy_data();
    const std::string boards = dir.make_dir("Boards");
    {
        BufferStream file;
        for (int i = 0; i < 100; ++i) {
            write_i32(file, i == 0 ? tile_wall : tile_floor);
            write_i32(file, 0);
        }
        std::string why;
        test::TestPlatform pf;
        ASSERT_TRUE(pf.pf().save_atomic(boards + "/board3.dat", file.bytes, why)) << why;
    }
    test::Options opt{test::media::full};
    opt.program_dir = dir.path();
    test::TestGame tg(opt);
    Game& g = tg.game();
    g.game_state = state_menu;
    g.board_kind = 0;
    g.board_number = 3;
    g.editor_mode = edit_plot;
    play_music(g, tune_title);
    const Channel tune = g.music_channel;
    // A shot left over from a game quit from the pause menu.
    btshot_tag::shoot(g, 159.0f, 33.0f, 1, 90);
    tg.click(mouse_left, 320, item_y(1));
    g.recent_sfx.clear();
    tg.step();
    EXPECT_EQ(g.recent_sfx, sounds{g.snd_runproms.get()});
    EXPECT_EQ(g.game_state, state_editor);
    EXPECT_EQ(g.editor_mode, edit_load);
    EXPECT_EQ(g.help_scroll_x, 548);
    EXPECT_FALSE(g.pf.channel_playing(tune));
    EXPECT_EQ(g.board_cells[0].tile1, tile_wall);
    EXPECT_EQ(g.board_cells[1].tile1, tile_floor);
    EXPECT_EQ(g.pf.mouse_x(), 435);
    EXPECT_EQ(g.pf.mouse_y(), 25);
    EXPECT_EQ(g.shot_list.size(), 0u);
}

// "exit game" ends the frame loop after the frame of the click.
TEST_F(menus_test, exit_game_ends_the_loop_after_its_frame) {
    int passes = 0;
    g.on_frame_start = [&] {
        if (passes == 0) tg->click(mouse_left, 320, item_y(6));
        if (passes > 3) g.quit_requested = 1;  // a failing run still ends
    };
    g.on_frame_end = [&] { ++passes; };
    run_loop(g);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(g.quit_requested, 1);
    EXPECT_EQ(g.game_state, state_menu);
}

}  // namespace
}  // namespace zp
