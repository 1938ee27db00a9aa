// The queries every screen shares: a left click (the left button first,
// joystick button 0 only without it) and Space (joystick button 1 likewise).
#include <gtest/gtest.h>

#include "core/game.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

class shared_presses_test : public ::testing::Test {
protected:
    test::TestGame tg{test::media::blank};
    Game& g = tg.game();
};

TEST_F(shared_presses_test, button_0_stands_in_only_when_the_left_button_has_no_hits) {
    tg.click(mouse_left, 200, 200);
    tg.click(mouse_left, 200, 200);
    tg.joy_button(0);
    EXPECT_EQ(g.left_clicks(), 2);
    // The query that took the clicks left button 0's press where it was.
    EXPECT_EQ(g.left_clicks(), 1);
    EXPECT_EQ(g.left_clicks(), 0);
}

TEST_F(shared_presses_test, other_buttons_are_not_clicks) {
    tg.click(mouse_right, 200, 200);
    tg.joy_button(1);
    tg.joy_button(2);
    EXPECT_EQ(g.left_clicks(), 0);
    EXPECT_EQ(g.pf.mouse_hits(mouse_right), 1);
    EXPECT_EQ(g.pf.joy_hits(1), 1);
}

TEST_F(shared_presses_test, button_1_stands_in_for_space_only_when_space_has_no_hits) {
    tg.press(key_space);
    tg.joy_button(1);
    tg.joy_button(1);
    EXPECT_EQ(g.space_presses(), 1);
    EXPECT_EQ(g.space_presses(), 2);
    EXPECT_EQ(g.space_presses(), 0);
}

}  // namespace
}  // namespace zp
