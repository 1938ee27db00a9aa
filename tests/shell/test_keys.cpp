// The global keys after each frame (Escape, Space and joystick button 1 by
// screen, the close request) and the suspended wait with the music paused.
#include <gtest/gtest.h>

#include <memory>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "platform/test_hooks.hpp"
#include "play/board.hpp"
#include "play/hud.hpp"
#include "play/tiles.hpp"
#include "shell/background.hpp"
#include "shell/keys.hpp"
#include "shell/startup.hpp"
#include "support/session.hpp"

namespace zp {
namespace {

bool same(Channel a, Channel b) { return a.slot == b.slot && a.gen == b.gen; }

class keys_test : public ::testing::Test, protected test::session {
protected:
    void SetUp() override { at_menu(); }
    // A game started from the board selection, at its first programming frame.
    void start_game() {
        start(mode_2_versus);
        tg->step(2);
        ASSERT_EQ(g.play_phase, phase_program);
    }
};

TEST_F(keys_test, escape_twice_in_a_game_pauses_then_abandons_it) {
    start_game();
    const Channel in_game = g.music_channel;
    g.credits_scroll_x = 100;
    tg->move(50, 50);
    tg->press(key_escape);
    tg->step();
    EXPECT_EQ(g.game_state, state_pause);
    EXPECT_EQ(g.credits_scroll_x, 548);
    EXPECT_EQ(g.pf.mouse_x(), 310);
    EXPECT_EQ(g.pf.mouse_y(), 168);
    EXPECT_FALSE(g.pf.channel_playing(in_game));
    const Channel title = g.music_channel;
    EXPECT_TRUE(g.pf.channel_playing(title));
    // The game stands still behind the pause menu.
    EXPECT_EQ(g.play_phase, phase_program);

    tg->step(5);
    EXPECT_EQ(g.game_state, state_pause);
    tg->press(key_escape);
    tg->step();
    EXPECT_EQ(g.game_state, state_menu);
    EXPECT_EQ(g.players[0].tstatus, 2);
    EXPECT_EQ(g.players[0].bstatus, 0);
    EXPECT_EQ(g.players[1].tstatus, 2);
    EXPECT_EQ(g.players[1].bstatus, 0);
    EXPECT_TRUE(same(g.music_channel, title));
    EXPECT_TRUE(g.pf.channel_playing(title));
    EXPECT_EQ(g.quit_requested, 0);
}

// Space and joystick button 1 do nothing outside a game and the pause menu,
// and their hits are used up.
TEST_F(keys_test, space_outside_a_game_is_used_up) {
    for (int state : {state_menu, state_board_select}) {
        for (bool joystick : {false, true}) {
            SCOPED_TRACE(testing::Message() << "state " << state << (joystick ? ", button 1" : ", Space"));
            g.game_state = state;
            if (joystick) {
                tg->joy_button(1);
            } else {
                tg->press(key_space);
            }
            tg->move(320, 450);
            tg->step();
            EXPECT_EQ(g.game_state, state);
            EXPECT_EQ(g.pf.key_hits(key_space), 0);
            EXPECT_EQ(g.pf.joy_hits(1), 0);
        }
    }
}

// Escape backs out one level, restarts the credits line, puts the pointer
// on the first item and forgets the mouse: a click made while that frame is
// shown does not act in the screen that follows.
TEST_F(keys_test, escape_backs_out_one_level_and_forgets_a_click_made_meanwhile) {
    const struct {
        int from, to;
    } cases[] = {{state_game, state_pause}, {state_pause, state_menu}, {state_board_select, state_menu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        if (c.from == state_board_select) {
            board_tag::load_board(g, 1, 0);
            g.game_state = state_board_select;
        } else {
            start_game();
            if (c.from == state_pause) {
                tg->press(key_escape);
                tg->step();
            }
        }
        ASSERT_EQ(g.game_state, c.from);
        g.credits_scroll_x = 100;
        tg->move(200, 300);
        tg->press(key_escape);
        // One pass, the click coming after the screen has read its input.
        draw_background(g);
        run_screen(g);
        draw_hud(g);
        tg->click(mouse_left, 320, 408);  // "Quit Current Game" or "exit game"
        check_keys(g);
        EXPECT_EQ(g.game_state, c.to);
        EXPECT_EQ(g.credits_scroll_x, 548);
        EXPECT_EQ(g.pf.mouse_x(), 310);
        EXPECT_EQ(g.pf.mouse_y(), 168);
        tg->step();
        EXPECT_EQ(g.game_state, c.to);
        EXPECT_EQ(g.quit_requested, 0);
    }
}

// Resuming by Space forgets the mouse too: a click made while that frame is
// shown marks no card; the pointer and the credits line stay as they were.
TEST_F(keys_test, space_resumes_and_forgets_a_click_made_meanwhile) {
    start_game();
    tg->press(key_space);
    tg->step();
    ASSERT_EQ(g.game_state, state_pause);
    tg->move(40, 20);  // on green's first card
    tg->step(3);
    const int credits = g.credits_scroll_x;
    tg->press(key_space);
    draw_background(g);
    run_screen(g);
    draw_hud(g);
    tg->click(mouse_left, 40, 20);
    check_keys(g);
    EXPECT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.credits_scroll_x, credits - 2);
    EXPECT_EQ(g.pf.mouse_x(), 40);
    tg->step();
    EXPECT_EQ(g.players[0].promset[0], 0);
}

TEST_F(keys_test, escape_and_space_in_one_frame_only_pause) {
    start_game();
    tg->press(key_escape);
    tg->press(key_space);
    tg->step();
    EXPECT_EQ(g.game_state, state_pause);
    tg->step();
    EXPECT_EQ(g.game_state, state_pause);
}

// Button 1 is read only when Space has no hits: left pending, it resumes
// the game in the next frame.
TEST_F(keys_test, space_and_joystick_button_1_in_one_frame_pause_then_resume) {
    start_game();
    tg->press(key_space);
    tg->joy_button(1);
    tg->step();
    EXPECT_EQ(g.game_state, state_pause);
    tg->step();
    EXPECT_EQ(g.game_state, state_game);
}

// The keyboard flush of the pause leaves the joystick's hit, which resumes.
TEST_F(keys_test, escape_and_joystick_button_1_in_one_frame_pause_and_resume) {
    start_game();
    const Channel in_game = g.music_channel;
    g.credits_scroll_x = 100;
    tg->move(50, 50);
    tg->press(key_escape);
    tg->joy_button(1);
    tg->step();
    EXPECT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.pf.mouse_x(), 310);
    EXPECT_EQ(g.pf.mouse_y(), 168);
    EXPECT_EQ(g.credits_scroll_x, 548);
    // A new in-game tune, from its beginning.
    EXPECT_FALSE(same(g.music_channel, in_game));
    EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
    EXPECT_FALSE(g.pf.channel_playing(in_game));
}

TEST_F(keys_test, space_resumes_from_the_pause_menu_and_escape_quits_the_main_menu) {
    start_game();
    tg->press(key_space);
    tg->step();
    EXPECT_EQ(g.game_state, state_pause);
    tg->move(200, 100);
    tg->press(key_space);
    tg->step();
    EXPECT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.pf.mouse_x(), 200);  // the pointer stays where it is
    g.game_state = state_menu;
    tg->press(key_escape);
    tg->step();
    EXPECT_EQ(g.quit_requested, 1);
}

// The editor and the game-over screen read Escape and Space themselves; the
// close request still ends the program from there.
TEST_F(keys_test, editor_and_game_over_keep_their_keys) {
    g.game_state = state_editor;
    g.editor_mode = edit_file;
    tg->move(300, 300);
    tg->press(key_space);
    tg->close();
    tg->step();
    EXPECT_EQ(g.game_state, state_editor);
    EXPECT_EQ(g.quit_requested, 1);
    EXPECT_EQ(g.pf.key_hits(key_space), 1);

    // On the game-over screen the keys are left for its own leave test.
    start_game();
    g.play_phase = phase_game_over;
    tg->press(key_escape);
    tg->press(key_space);
    tg->joy_button(1);
    check_keys(g);
    EXPECT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.pf.key_hits(key_escape), 1);
    EXPECT_EQ(g.pf.key_hits(key_space), 1);
    EXPECT_EQ(g.pf.joy_hits(1), 1);
}

// While suspended the music stands paused; a close request that comes
// meanwhile acts at the next frame's keys. The pass blocks until the focus
// comes back, so the other program's close and focus are injected while the
// frame waits.
TEST_F(keys_test, suspension_pauses_the_music_and_holds_a_close_for_the_next_frame) {
    play_music(g, tune_title);
    const Channel tune = g.music_channel;
    ASSERT_TRUE(g.pf.channel_playing(tune));
    bool saw_paused = false;
    inject_while_waiting(tg->pf(), [&] {
        saw_paused = !g.pf.channel_playing(tune);
        inject_close(tg->pf());
        inject_focus(tg->pf(), true);
    });
    inject_focus(tg->pf(), false);
    tg->step();
    EXPECT_TRUE(saw_paused);
    EXPECT_TRUE(same(g.music_channel, tune));
    EXPECT_TRUE(g.pf.channel_playing(tune));  // resumed, not restarted
    EXPECT_EQ(g.quit_requested, 0);
    tg->step();
    EXPECT_EQ(g.quit_requested, 1);
}

// In the editor the music is stopped: nothing to pause, nothing resumed.
TEST_F(keys_test, suspension_in_the_editor_leaves_the_stopped_music_alone) {
    play_music(g, tune_title);
    const Channel tune = g.music_channel;
    g.pf.channel_stop(tune);
    g.game_state = state_editor;
    g.editor_mode = edit_file;
    // Two waits bring nothing that ends the suspension; the third brings the focus.
    int waits = 0;
    inject_while_waiting(tg->pf(), [&] {
        if (++waits == 3) inject_focus(tg->pf(), true);
    });
    inject_focus(tg->pf(), false);
    tg->step();
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(g.pf.channel_playing(tune));
    EXPECT_FALSE(g.pf.suspended());
}

}  // namespace
}  // namespace zp
