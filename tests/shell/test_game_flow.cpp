// A game as the player meets it through the frame loop: programming with the
// gamepad alone, the robots on the game-over screen, and the ways back from
// there to the main menu.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/game.hpp"
#include "platform/scripted.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "support/session.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using test::session;
using test::sounds;

// The stick held for some frames, then let go.
void hold_stick(session& s, float x, float y, int frames) {
    s.tg->joy_axes(x, y);
    for (int i = 0; i < frames; ++i) s.frame();
    s.tg->joy_axes(0.0f, 0.0f);
}

sounds press_button_0(session& s) {
    s.tg->joy_button(0);
    return s.frame();
}

// From the start position (320, 220) the stick reaches green's first card
// slot and its run plate; button 0 marks, unmarks and runs.
TEST(game_flow_test, a_turn_programmed_with_the_gamepad_alone) {
    session s;
    Game& g = s.g;
    s.start(2);
    s.frame();  // the deal
    ASSERT_EQ(g.play_phase, phase_program);
    hold_stick(s, -1.0f, -1.0f, 50);
    hold_stick(s, -1.0f, 0.0f, 20);
    ASSERT_EQ(g.pf.mouse_x(), 40);
    ASSERT_EQ(g.pf.mouse_y(), 20);

    EXPECT_EQ(press_button_0(s), sounds{g.snd_promon.get()});
    EXPECT_EQ(g.players[0].promset[0], 1);
    EXPECT_EQ(press_button_0(s), sounds{g.snd_promoff.get()});
    EXPECT_EQ(g.players[0].promset[0], 0);
    press_button_0(s);
    ASSERT_EQ(g.players[0].pr_ctr, 1);

    hold_stick(s, 0.0f, 1.0f, 95);
    ASSERT_EQ(g.pf.mouse_y(), 400);
    EXPECT_EQ(g.play_phase, phase_program) << "moving over the plate runs nothing";
    EXPECT_EQ(press_button_0(s), sounds{g.snd_grunning.get()});
    EXPECT_EQ(g.play_phase, phase_execute);
    EXPECT_EQ(g.turn_player, 1);
}

// Each robot as it would be drawn alone, pixel for pixel, in the picture.
void expect_robots_shown(session& s, const Picture& pic) {
    for (const player_tag& p : s.g.players) {
        SCOPED_TRACE(p.bot_id);
        EXPECT_TRUE(test::shows(s.g.pf, pic, [&] {
            s.g.pf.set_color(255, 255, 255);
            s.g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(p.rot), 1.0f, 1.0f);
            s.g.pf.draw_image(s.g.sheet, p.x, p.y, p.frame + p.fr_ctr);
        }));
    }
}

TEST(game_flow_test, the_game_over_screen_shows_both_robots) {
    session s;
    s.green_wins();
    EXPECT_EQ(s.frame(), sounds{s.g.snd_grnwins.get()});
    expect_robots_shown(s, s.tg->picture());
    s.frame();
    expect_robots_shown(s, s.tg->picture());
}

enum source { left_click, button_0, enter, escape, space };

void press(session& s, source src) {
    switch (src) {
        case left_click: inject_mouse_button(s.tg->pf(), mouse_left); break;
        case button_0: s.tg->joy_button(0); break;
        case enter: s.tg->press(key_enter); break;
        case escape: s.tg->press(key_escape); break;
        case space: s.tg->press(key_space); break;
    }
}

// Any of the five sources leaves; the leave test stops at the first source
// with hits, so the later ones stay pending.
TEST(game_flow_test, leaving_the_game_over_screen) {
    const struct {
        std::initializer_list<source> pressed;
        int button_0_left, enter_left;
    } cases[] = {
        {{left_click}, 0, 0}, {{button_0}, 0, 0},          {{enter}, 0, 0},
        {{escape}, 0, 0},     {{space}, 0, 0},             {{left_click, button_0}, 1, 0},
        {{button_0, enter}, 0, 1}, {{left_click, enter}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first source " << *c.pressed.begin() << " of "
                                        << c.pressed.size());
        session s;
        Game& g = s.g;
        s.green_wins();
        s.frame();
        s.frame();
        ASSERT_EQ(g.game_state, state_game) << "nothing pressed yet";
        g.credits_scroll_x = 100;
        s.tg->move(200, 300);
        for (source src : c.pressed) press(s, src);
        s.frame();

        EXPECT_EQ(g.game_state, state_menu);
        EXPECT_EQ(g.play_phase, phase_deal);
        EXPECT_EQ(g.credits_scroll_x, 548);
        EXPECT_EQ(g.pf.mouse_x(), 310);
        EXPECT_EQ(g.pf.mouse_y(), 168);
        // Both robots reset: idle panels, charging from 0 in this frame.
        for (const player_tag& p : g.players) {
            EXPECT_EQ(p.tstatus, 2);
            EXPECT_EQ(p.bstatus, 0);
            EXPECT_EQ(p.power, 0.5f);
        }
        EXPECT_EQ(g.pf.joy_hits(0), c.button_0_left);
        EXPECT_EQ(g.pf.key_hits(key_enter), c.enter_left);
        EXPECT_EQ(g.quit_requested, 0);

        // The main menu's own keys work again: Escape ends the program.
        s.frame();
        s.tg->press(key_escape);
        s.frame();
        EXPECT_EQ(g.quit_requested, 1);
    }
}

}  // namespace
}  // namespace zp
