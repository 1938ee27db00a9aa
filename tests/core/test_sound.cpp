// Sound functions: effects on channels of their own at the sound volume, the
// process sound at full volume, tunes read again and looped at every start,
// and silence (never a failure) when the sound files are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "platform/mixer.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "support/session.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Listens to the game by mixing its output into buffers and comparing the samples. A mix moves
// playback on, so successive calls hear successive stretches, and the tests depend on that order:
// drain lets effects run out between two takes. sound_test calls the sound functions directly;
// tunes_test plays whole sessions and asks which tunes still sound. The last test repeats the
// calls with no data folder. A buffer holds two samples a frame, one for each channel in turn, so
// 4096 frames give 8192 floats.
std::vector<float> mix(Platform& pf, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mix(pf, out.data(), frames);
    return out;
}

// The largest sample by size, whatever its sign; 0 means complete silence, and is also the answer
// for an empty buffer.
float peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

// Lets every effect that plays run out.
void drain(Platform& pf) {
    // 30 passes of 44100 frames are 30 seconds. A looping tune would outlast them.
    for (int i = 0; i < 30; ++i) mix(pf, 44100);
}

class sound_test : public ::testing::Test {
protected:
    test::TestGame tg{test::media::full};
    Game& g = tg.game();
    Platform& pf = tg.pf();
};

TEST_F(sound_test, the_same_effect_twice_in_one_frame_overlaps) {
    g.sound_volume = 0.25f;  // headroom, so the sum is not clipped
    play_sfx(g, g.snd_runproms);
    const std::vector<float> one = mix(pf, 4096);
    // Without this a silent effect would pass, since twice 0 is 0.
    ASSERT_GT(peak(one), 0.01f);
    // The first take's tail must be gone, or it would be added to the second take.
    drain(pf);

    play_sfx(g, g.snd_runproms);
    play_sfx(g, g.snd_runproms);
    const std::vector<float> two = mix(pf, 4096);
    for (size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(two[i], 2.0f * one[i], 1e-4f) << i;
}

TEST_F(sound_test, an_effect_at_sound_volume_zero_still_starts_silently) {
    g.sound_volume = 0.0f;
    // start_sfx is used here for the channel it returns, which the test needs to turn the volume
    // up later.
    const Channel ch = start_sfx(g, g.snd_runproms);
    EXPECT_TRUE(pf.channel_playing(ch));
    EXPECT_EQ(peak(mix(pf, 2048)), 0.0f);
    pf.channel_volume(ch, 1.0f);
    EXPECT_GT(peak(mix(pf, 2048)), 0.0f) << "it was running all along";
}

TEST_F(sound_test, the_process_sound_ignores_the_sound_volume) {
    g.sound_volume = 1.0f;
    play_process_sound(g);
    const std::vector<float> loud = mix(pf, 4096);
    ASSERT_GT(peak(loud), 0.01f);
    drain(pf);

    g.sound_volume = 0.0f;
    play_process_sound(g);
    // Exact equality with the take at volume 1, so the sound volume leaves no trace in the
    // samples.
    EXPECT_TRUE(mix(pf, 4096) == loud);
}

TEST_F(sound_test, a_tune_starts_from_its_beginning_every_time) {
    play_music(g, tune_title);
    const std::vector<float> first = mix(pf, 4096);
    ASSERT_GT(peak(first), 0.01f);
    const std::vector<float> later = mix(pf, 4096);
    // Shows that the tune's opening differs from what follows it, so that the match below points
    // to a restart.
    EXPECT_FALSE(later == first);
    mix(pf, 44100);

    // play_music leaves the old channel running, and its samples would be added to the restarted
    // tune's.
    pf.channel_stop(g.music_channel);
    play_music(g, tune_title);
    EXPECT_TRUE(mix(pf, 4096) == first);
}

TEST_F(sound_test, a_new_tune_does_not_stop_the_channel_it_replaces) {
    play_music(g, tune_title);
    const Channel title = g.music_channel;
    play_music(g, tune_play);
    EXPECT_TRUE(pf.channel_playing(title));
    EXPECT_TRUE(pf.channel_playing(g.music_channel));
    // A channel is told by slot and gen together, so two channels differ as soon as one of the two
    // does.
    EXPECT_FALSE(title.slot == g.music_channel.slot && title.gen == g.music_channel.gen);
}

TEST_F(sound_test, switching_the_music_stops_the_tune_it_replaces) {
    play_music(g, tune_title);
    const Channel title = g.music_channel;
    mix(pf, 4096);
    switch_music(g, tune_play);
    EXPECT_FALSE(pf.channel_playing(title));
    EXPECT_TRUE(pf.channel_playing(g.music_channel));
    EXPECT_FALSE(title.slot == g.music_channel.slot && title.gen == g.music_channel.gen);
}

TEST_F(sound_test, a_tune_at_music_volume_zero_plays_and_loops_silently) {
    g.music_volume = 0.0f;
    play_music(g, tune_play);
    for (int s = 0; s < 120; ++s) {  // two minutes: longer than the tune
        ASSERT_EQ(peak(mix(pf, 44100)), 0.0f);
    }
    // The two minutes are 120 * 44100 = 5,292,000 frames, so a tune started without looping would
    // have ended by now.
    EXPECT_TRUE(pf.channel_playing(g.music_channel));
}

using tunes = std::vector<std::string>;
const tunes title_tune{"zptune.ogg"};
const tunes game_tune{"zpplay.ogg"};

// Pause from a game with the first card marked, by Escape.
void pause(test::session& s) {
    s.tg->press(key_escape);
    s.frame();
    // A failed ASSERT leaves only this helper; the case that called it goes on.
    ASSERT_EQ(s.g.game_state, state_pause);
}

// The tune that sounds, alone, after each way into and out of a game, from
// the main menu with the title tune playing.
TEST(tunes_test, each_way_in_and_out_of_a_game_leaves_its_tune_alone) {
    // A case starts in the main menu and lists the complete set of tunes that may sound
    // afterwards, so a tune left running beside the right one fails as well.
    const struct {
        const char* name;
        std::function<void(test::session&)> play;
        tunes heard;
    } cases[] = {
        {"a board started", [](test::session& s) { s.start(2); }, game_tune},
        {"paused by Escape", [](test::session& s) { s.start(2); pause(s); }, title_tune},
        {"paused by Space",
         [](test::session& s) {
             s.start(2);
             s.tg->press(key_space);
             s.frame();
         },
         title_tune},
        {"resumed by Space",
         [](test::session& s) {
             s.start(2);
             pause(s);
             s.tg->press(key_space);
             s.frame();
         },
         game_tune},
        {"resumed by joystick button 1",
         [](test::session& s) {
             s.start(2);
             pause(s);
             s.tg->joy_button(1);
             s.frame();
         },
         game_tune},
        {"resumed by the pause menu",
         [](test::session& s) {
             s.start(2);
             pause(s);
             s.tg->click(mouse_left, 320, 168);
             s.frame();
         },
         game_tune},
        {"quit from the pause menu",
         [](test::session& s) {
             s.start(2);
             pause(s);
             s.tg->click(mouse_left, 320, 408);
             s.frame();
         },
         title_tune},
        {"won on the own charge pad", [](test::session& s) { s.green_wins(); }, title_tune},
        {"lost with the last life",
         [](test::session& s) {
             s.start(0);
             s.frame();
             s.g.players[0].power = 1.0f;
             s.g.died_flags[0] = 1;
             s.program_first_card(prom_wait1);
             // Stops when the phase changes; the limit of 200 frames keeps a stuck phase from
             // hanging the test.
             for (int n = 0; n < 200 && s.g.play_phase == phase_execute; ++n) s.frame();
         },
         title_tune},
        {"game over left", [](test::session& s) {
             s.green_wins();
             s.frame();
             s.tg->press(key_enter);
             s.frame();
             s.frame();
         },
         title_tune},
        {"the editor opened",
         [](test::session& s) {
             // Menu rows lie 40 apart from y 168 on: (208 - 168) / 40 = 1, the "board Editor"
             // entry of menu_items.
             s.tg->click(mouse_left, 320, 208);
             s.frame();
         },
         tunes{}},
        {"the editor left",
         [](test::session& s) {
             s.tg->click(mouse_left, 320, 208);
             s.frame();
             s.tg->press(key_escape);
             s.frame();
         },
         title_tune},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::session s;
        s.g.game_state = state_menu;
        play_music(s.g, tune_title);
        c.play(s);
        EXPECT_EQ(sounding_tunes(s.g.pf), c.heard);
        // Ties the handle to what is heard: a tune sounding on a channel that music_channel no
        // longer names could not be stopped through it.
        EXPECT_EQ(s.g.pf.channel_playing(s.g.music_channel), !c.heard.empty());
    }
}

// With both volumes off only the hazard cycle's sound is heard, whole.
TEST(tunes_test, the_hazard_cycle_sound_plays_at_full_volume_in_a_game) {
    test::session s;
    Game& g = s.g;
    g.sound_volume = 0.0f;
    g.music_volume = 0.0f;
    s.start(0);
    s.frame();
    s.program_first_card(prom_wait1);
    for (int n = 0; n < 200 && g.play_phase == phase_execute; ++n) s.frame();
    // Guards the loop above, which also ends when its 200 frames run out.
    ASSERT_EQ(g.play_phase, phase_hazards);
    ASSERT_NE(g.snd_process, nullptr);
    const std::vector<float> heard = mix(g.pf, 4096);
    std::vector<float> whole;
    // The mix alternates the channels, so sample 5 is frame 2, channel 1. The comparison can be
    // exact because the effects and music at volume 0 add nothing.
    for (size_t i = 0; i < heard.size(); ++i) whole.push_back(g.snd_process->at(i / 2, static_cast<int>(i % 2)));
    EXPECT_TRUE(heard == whole);
}

TEST(sound_without_data_test, a_missing_data_folder_leaves_the_game_running_silently) {
    // Declared before tg, so it is destroyed after the game that was given its path.
    test::TempDir root;  // no data folder in it
    test::TestGame tg{test::Options{test::media::full, 0, root.path()}};
    Game& g = tg.game();
    Platform& pf = tg.pf();

    play_sfx(g, g.snd_runproms);
    play_process_sound(g);
    play_music(g, tune_title);
    EXPECT_EQ(peak(mix(pf, 4096)), 0.0f);

    // The music channel still takes every call.
    pf.channel_volume(g.music_channel, 0.5f);
    pf.channel_pause(g.music_channel);
    pf.channel_resume(g.music_channel);
    pf.channel_stop(g.music_channel);
    EXPECT_FALSE(pf.channel_playing(g.music_channel));

    // The main menu's sound item plays an effect on every click.
    g.game_state = state_menu;
    for (int i = 0; i < 3; ++i) {
        tg.click(mouse_left, 320, 328);
        tg.step();
    }
    // The clicks change the level even though no sound can be heard for them.
    EXPECT_EQ(g.sound_level, 2);
    EXPECT_EQ(peak(mix(pf, 4096)), 0.0f);
}

}  // namespace
}  // namespace zp
