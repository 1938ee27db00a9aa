// Input: hit counts taken by queries, repeats, flushes, the pointer kept in
// the picture, the stick's scale, close requests and suspension.
#include <gtest/gtest.h>

#include "platform/input_state.hpp"
#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"

namespace {

// Each test feeds made-up input into a Platform, or straight into a bare InputState, and reads it
// back through the public queries. Hit and close queries use up what they report, so the order of
// the expectations is part of each test. Googletest builds a new fixture for every test, so no
// counts carry over between them.
struct input_test : ::testing::Test {
    zp::Platform pf;
    void SetUp() override {
        zp::PlatformOptions o;
        // Both hooks go in ahead of init, so the missing device and the fake clock are already
        // settled when it runs.
        zp::without_audio_device(pf);
        zp::use_fake_clock(pf, 0);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-opened Platform.
        ASSERT_TRUE(pf.init(o));
        // This size sets the pointer limits tested below: x ends at 639 and y at 479.
        ASSERT_TRUE(pf.open_graphics(zp::GraphicsMode::offscreen, 640, 480));
    }
};

TEST_F(input_test, a_query_returns_the_count_and_clears_it) {
    zp::inject_key(pf, zp::key_space);
    zp::inject_key(pf, zp::key_space);
    zp::inject_mouse_button(pf, zp::mouse_left);
    zp::inject_joy_button(pf, 0);
    EXPECT_EQ(pf.key_hits(zp::key_enter), 0);  // another key keeps its own count
    EXPECT_EQ(pf.key_hits(zp::key_space), 2);
    EXPECT_EQ(pf.key_hits(zp::key_space), 0);
    EXPECT_EQ(pf.mouse_hits(zp::mouse_right), 0);
    EXPECT_EQ(pf.mouse_hits(zp::mouse_left), 1);
    EXPECT_EQ(pf.mouse_hits(zp::mouse_left), 0);
    EXPECT_EQ(pf.joy_hits(0), 1);
    EXPECT_EQ(pf.joy_hits(0), 0);
    EXPECT_EQ(pf.key_hits(100000), 0);  // codes out of range are no keys at all
}

TEST(input_state_test, key_repeats_are_not_hits) {
    zp::InputState in;
    in.key_down(zp::key_enter, false);
    // The flag marks a repeat: of three downs only the first, passed false, counts, so take_key
    // gives 1.
    in.key_down(zp::key_enter, true);
    in.key_down(zp::key_enter, true);
    EXPECT_TRUE(in.key_held(zp::key_enter));
    EXPECT_EQ(in.take_key(zp::key_enter), 1);
    in.key_up(zp::key_enter);
    EXPECT_FALSE(in.key_held(zp::key_enter));
}

TEST_F(input_test, flushing_keys_and_mouse_leaves_joystick_hits) {
    zp::inject_key(pf, zp::key_escape);
    zp::inject_mouse_button(pf, zp::mouse_right);
    zp::inject_joy_button(pf, 1);
    pf.flush_keys();
    pf.flush_mouse();
    EXPECT_EQ(pf.key_hits(zp::key_escape), 0);
    EXPECT_EQ(pf.mouse_hits(zp::mouse_right), 0);
    EXPECT_EQ(pf.joy_hits(1), 1);
}

TEST(input_state_test, flushes_forget_held_keys_and_buttons) {
    zp::InputState in;
    in.key_down(zp::key_space, false);
    in.mouse_down(zp::mouse_left);
    // Each flush forgets its own device only, so the button must still read as held until
    // flush_mouse.
    in.flush_keys();
    EXPECT_FALSE(in.key_held(zp::key_space));
    EXPECT_TRUE(in.mouse_held(zp::mouse_left));
    in.flush_mouse();
    EXPECT_FALSE(in.mouse_held(zp::mouse_left));
}

TEST_F(input_test, pointer_stays_inside_the_picture) {
    // Both coordinates are out of range, at opposite ends: -5 becomes 0 and 900 becomes 479.
    zp::inject_mouse_move(pf, -5, 900);
    EXPECT_EQ(pf.mouse_x(), 0);
    EXPECT_EQ(pf.mouse_y(), 479);
    // Moves asked for by the program meet the same limits as injected ones: 700 becomes 639, while
    // 10 is kept.
    pf.move_mouse(700, 10);
    EXPECT_EQ(pf.mouse_x(), 639);
    EXPECT_EQ(pf.mouse_y(), 10);
    pf.move_mouse(310, 168);
    EXPECT_EQ(pf.mouse_x(), 310);
    EXPECT_EQ(pf.mouse_y(), 168);
}

TEST(axis_test, full_deflection_reads_exactly_one) {
    // The 16-bit range is lopsided, so one divisor cannot serve both ends: 32767 / 32768 falls
    // short of 1, and -32768 / 32767 goes past -1.
    EXPECT_EQ(zp::axis_value(32767), 1.0f);
    EXPECT_EQ(zp::axis_value(-32768), -1.0f);
    EXPECT_EQ(zp::axis_value(0), 0.0f);
    const float nearly = zp::axis_value(32439);  // 0.99 of the way
    EXPECT_LT(nearly, 1.0f);
    EXPECT_NEAR(nearly, 0.99f, 1e-4f);
    EXPECT_GT(zp::axis_value(-32439), -1.0f);
}

TEST_F(input_test, a_virtual_stick_through_sdl) {
    if (!zp::attach_virtual_joystick(pf)) GTEST_SKIP() << "no virtual joystick in this SDL";
    // A lower bound, so a machine with a real stick attached passes too.
    EXPECT_GE(pf.joystick_count(), 1);
    zp::virtual_joystick_axis(pf, 0, 32767);
    zp::virtual_joystick_axis(pf, 1, -32768);
    EXPECT_EQ(pf.joy_x(), 1.0f);
    EXPECT_EQ(pf.joy_y(), -1.0f);
    zp::virtual_joystick_axis(pf, 0, 32439);
    EXPECT_LT(pf.joy_x(), 1.0f);
    zp::virtual_joystick_button(pf, 2, true);
    // This query takes the press, so the zero after the release shows that letting go added
    // nothing.
    EXPECT_EQ(pf.joy_hits(2), 1);
    zp::virtual_joystick_button(pf, 2, false);
    EXPECT_EQ(pf.joy_hits(2), 0);  // a release is no hit
}

TEST_F(input_test, injected_stick_counts_as_a_joystick) {
    zp::inject_joy_axes(pf, -1.0f, 0.5f);
    EXPECT_GE(pf.joystick_count(), 1);
    EXPECT_EQ(pf.joy_x(), -1.0f);
    EXPECT_EQ(pf.joy_y(), 0.5f);
}

TEST_F(input_test, close_request_is_taken_like_a_hit) {
    EXPECT_FALSE(pf.close_requested());
    zp::inject_close(pf);
    EXPECT_TRUE(pf.close_requested());
    EXPECT_FALSE(pf.close_requested());
}

TEST_F(input_test, losing_and_regaining_focus_suspend_and_flush) {
    zp::inject_key(pf, zp::key_space);
    zp::inject_mouse_button(pf, zp::mouse_left);
    zp::inject_joy_button(pf, 0);
    zp::inject_focus(pf, false);
    EXPECT_TRUE(pf.suspended());
    // No query has taken these hits yet, so the zeros come from the loss of focus itself.
    EXPECT_EQ(pf.key_hits(zp::key_space), 0);
    EXPECT_EQ(pf.mouse_hits(zp::mouse_left), 0);
    zp::inject_key(pf, zp::key_space);  // typed into another application
    pf.wait_event();               // offscreen: returns at once
    zp::inject_focus(pf, true);
    EXPECT_FALSE(pf.suspended());
    EXPECT_EQ(pf.key_hits(zp::key_space), 0);
    // The press made before focus was lost outlives both changes, since the joystick count is not
    // flushed with the others.
    EXPECT_EQ(pf.joy_hits(0), 1);
}

}  // namespace
