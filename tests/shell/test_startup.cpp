// Start-up and the frame loop: the main menu's entry state, the same idle
// lights in every run, the window answer, the quit tested after the pass and
// the exit's wait for a playing tune, and a broken build refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "shell/embedded_files.hpp"
#include "shell/startup.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// A TestGame through the real start-up, the logo skipped in its first frame.
struct started {
    explicit started(uint32_t clock_ms = 0)
        : tg(test::Options{test::media::none, clock_ms, ZP_SOURCE_DIR}) {
        // The key is queued before start() runs, so it is already waiting when the logo's first
        // frame reads its input.
        tg.press(key_escape);
        ok = tg.start();
    }
    test::TestGame tg;
    // A reference into tg, so tg has to be declared first and g must not be used after the struct
    // is gone.
    Game& g = tg.game();
    bool ok = false;
};

TEST(startup_test, the_first_frame_is_the_main_menu) {
    test::TestGame tg{test::media::none};
    Game& g = tg.game();
    int logo_passes = 0;
    // The hook counts the frames that run inside start(); it is cleared before the step below,
    // which is no logo pass.
    g.on_frame_start = [&] { ++logo_passes; };
    tg.press(key_escape);
    ASSERT_TRUE(tg.start());
    EXPECT_EQ(logo_passes, 1) << "Escape before the first frame shows the logo once";
    g.on_frame_start = nullptr;
    tg.step();
    EXPECT_EQ(g.game_state, state_menu);
    // Mode 2 is the one player_mode_names calls "2-versus".
    EXPECT_EQ(g.player_mode, 2);
    EXPECT_EQ(g.pf.mouse_x(), 310);
    EXPECT_EQ(g.pf.mouse_y(), 168);
    for (const player_tag& p : g.players) {
        EXPECT_EQ(p.tstatus, 2);
        EXPECT_EQ(p.bstatus, 0);
    }
    EXPECT_TRUE(g.pf.channel_playing(g.music_channel)) << "the title tune plays on";
    EXPECT_EQ(sounding_tunes(g.pf), std::vector<std::string>{"zptune.ogg"});
    EXPECT_EQ(g.quit_requested, 0);
}

// The editor's palette, entry by entry in the order it is shown: the code
// as board files hold it and the name the palette shows for it.
struct palette_entry {
    int code;
    const char* name;
};
const palette_entry palette[40] = {
    {1, "floor"},
    {2, "fixed wall"},
    {3, "plug/block"},
    {4, "crate"},
    {5, "pit"},
    {6, "rollers"},
    {7, "pit door closed"},
    {12, "pit door open"},
    {13, "rotator Left"},
    {14, "rotator right"},
    {21, "laser cannon up"},
    {22, "laser cannon right"},
    {23, "laser cannon down"},
    {24, "laser cannon left"},
    {26, "slider up"},
    {27, "slider right"},
    {28, "slider down"},
    {29, "slider left"},
    {31, "shock cannon down"},
    {36, "shock cannon up"},
    {39, "shock cannon right"},
    {43, "shock cannon left"},
    {47, "vertical shock beam"},
    {51, "horizontal shock beam"},
    {59, "floor edge"},
    {60, "floor edge"},
    {61, "floor edge"},
    {62, "floor edge"},
    {63, "floor corner"},
    {64, "floor corner"},
    {65, "floor corner"},
    {66, "floor corner"},
    {107, "floor edge/corner"},
    {108, "floor edge/corner"},
    {109, "floor edge/corner"},
    {110, "floor edge/corner"},
    {84, "p1 start pad"},
    {85, "p2 start pad"},
    {86, "p1 charge pad"},
    {87, "p2 charge pad"},
};

TEST(startup_test, builds_the_tables_and_objects) {
    started s;
    ASSERT_TRUE(s.ok);
    const Game& g = s.g;
    // The bound of 40 matches the size of palette, so a new entry needs both changed.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(g.editor_tile_codes[i], palette[i].code) << "entry " << i;
        EXPECT_EQ(g.tile_names[i], palette[i].name) << "entry " << i;
    }
    EXPECT_EQ(g.volume_labels[0], "Off");
    EXPECT_EQ(g.volume_labels[10], "Max");
    EXPECT_EQ(g.menu_items[6], "exit game");
    EXPECT_EQ(g.player_mode_names[2], "2-versus");
    EXPECT_EQ(g.board_kind_names[1], "Custom");
    // Cells are numbered 10 * row + column, so 99 is column 9, row 9, the last cell of the board.
    EXPECT_EQ(g.board_cells[99].x, 527);
    EXPECT_EQ(g.board_cells[99].y, 447);
    EXPECT_EQ(g.players[0].bot_id, 1);
    EXPECT_EQ(g.players[1].bot_id, 2);
    EXPECT_FALSE(g.credits_text.empty());
    EXPECT_FALSE(g.help_text.empty());
}

TEST(startup_test, the_idle_lights_are_the_same_in_every_run) {
    // Two games with different starting clocks: whatever is drawn from a clock-fed seed should
    // differ between them, so equal lights must come from something else.
    started a(0), b(98765);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.g.hud_lights, b.g.hud_lights);
    for (int light : a.g.hud_lights) {
        EXPECT_GE(light, 10);
        EXPECT_LE(light, 15);
    }
    // ... while the numbers drawn after the seed follow the clock.
    EXPECT_NE(a.g.rnd(0, 1e9), b.g.rnd(0, 1e9));
}

TEST(startup_test, the_window_answer_is_kept) {
    // Each answer gets a TestGame of its own, since the question is put only during start-up.
    for (const bool ok : {true, false}) {
        test::TestGame tg{test::media::none};
        // The answer is queued before start(), which would otherwise have none to find when it
        // asks.
        inject_answer(tg.pf(), ok);
        tg.press(key_escape);
        ASSERT_TRUE(tg.start());
        EXPECT_EQ(tg.game().windowed, ok ? 1 : 0);
    }
}

TEST(startup_test, a_close_during_the_logo_ends_after_one_pass_and_the_music_wait) {
    test::TestGame tg{test::media::none};
    // The close is waiting before start-up begins. start() still returns true, and the request
    // shows only in quit_requested.
    tg.close();
    ASSERT_TRUE(tg.start());
    Game& g = tg.game();
    EXPECT_EQ(g.quit_requested, 1);

    int passes = 0;
    g.on_frame_end = [&] {
        ++passes;
        EXPECT_EQ(g.game_state, state_menu);
    };
    // quit_requested is already 1 here. The loop tests it after the pass and not before, so
    // exactly one menu frame still runs.
    run_loop(g);
    EXPECT_EQ(passes, 1);

    // The wait below happens only while a tune is playing, so without this the 500 ms check would
    // prove nothing.
    ASSERT_TRUE(g.pf.channel_playing(g.music_channel));
    const uint32_t before = g.pf.millis();
    EXPECT_EQ(end_game(g), 0);
    // The clock is the fake one, which makes an exact comparison possible: the difference is the
    // time end_game spent waiting, not the speed of the machine.
    EXPECT_EQ(g.pf.millis() - before, 500u);
    EXPECT_FALSE(g.pf.channel_playing(g.music_channel));
}

TEST(startup_test, a_close_in_the_editor_ends_without_the_wait) {
    started s;
    ASSERT_TRUE(s.ok);
    Game& g = s.g;
    s.tg.step();
    s.tg.click(mouse_left, 320, 208);  // "board Editor": the music stops
    s.tg.step();
    // An assertion that stops the test, because the missing wait checked below depends on the
    // editor having been reached and the music stopped.
    ASSERT_EQ(g.game_state, state_editor);
    s.tg.close();
    run_loop(g);
    // The close ends the loop from within the editor; it does not lead back through the main menu
    // first.
    EXPECT_EQ(g.game_state, state_editor);
    const uint32_t before = g.pf.millis();
    EXPECT_EQ(end_game(g), 0);
    // Not one millisecond passes on the fake clock, so end_game took the path without a wait.
    EXPECT_EQ(g.pf.millis(), before);
}

TEST(startup_test, escape_in_the_main_menu_ends_the_loop_after_that_pass) {
    started s;
    ASSERT_TRUE(s.ok);
    Game& g = s.g;
    int passes = 0;
    // The hook fires for passes run by step() as well as for those run by run_loop().
    g.on_frame_end = [&] { ++passes; };
    s.tg.step(3);
    s.tg.press(key_escape);
    run_loop(g);
    // Three passes from step(3) and one from run_loop, the pass that reads Escape and still runs
    // to its end.
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(g.quit_requested, 1);
}

TEST(startup_test, a_broken_build_exits_with_status_one_and_a_message) {
    // The platform is put together by hand and started with pf.init, not with init_platform as
    // TestPlatform does, so that no embedded files are there to be found.
    Platform pf;
    PlatformOptions o;
    without_audio_device(pf);
    use_fake_clock(pf, 0);
    ASSERT_TRUE(pf.init(o));  // nothing registered
    Game g(pf);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_program(g, GraphicsMode::offscreen), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The message has to name the file that was not found, written with the backslash that
    // embedded names use.
    EXPECT_NE(err.find("fonts\\display.ttf"), std::string::npos) << err;
}

TEST(startup_test, graphics_that_cannot_be_opened_exit_with_status_one_and_a_message) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // The value is copied at once, because setenv may invalidate the pointer getenv returned.
    // Whether old is null is still needed later, to tell a variable that was unset from one that
    // was empty.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Platform pf;
    PlatformOptions o;
    o.mode = GraphicsMode::window;
    without_audio_device(pf);
    use_fake_clock(pf, 0);
    ::testing::internal::CaptureStderr();
    // game_main gets a platform that has not been initialised, so the failure passes through the
    // program's own way of opening and reporting.
    const int status = game_main(pf, o);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, so the old state is put back before the
    // checks; tests that run later would otherwise inherit the bad driver.
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("cannot open the graphics"), std::string::npos) << err;
}

}  // namespace
}  // namespace zp
