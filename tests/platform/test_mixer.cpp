// The mixer with no device: samples pulled directly. Channel handles, ended
// channels, broken files, volume and pause, tunes streamed and looped, their
// fades, a full mixer, and the limiter on the loudest mix the game makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/mixer.hpp"
#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"

namespace {

// Sample i of an effect as the mix lays samples out: left and right in turn.
float interleaved(const zp::PcmSound& s, size_t i) { return s.at(i / 2, static_cast<int>(i % 2)); }

struct mixer_test : ::testing::Test {
    zp::Platform pf;
    zp::Sound tone;
    void SetUp() override {
        zp::PlatformOptions o;
        zp::without_audio_device(pf);
        zp::use_fake_clock(pf, 0);
        zp::set_program_dir(pf, std::string(ZP_SOURCE_DIR) + "/tests/platform/fixtures");
        ASSERT_TRUE(pf.init(o));
        tone = pf.load_sound("tone.ogg");
        ASSERT_NE(tone, nullptr);
    }
    std::vector<float> pull(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
        zp::mix(pf, out.data(), frames);
        return out;
    }
    static bool silent(const std::vector<float>& v) {
        for (const float s : v)
            if (s != 0.0f) return false;
        return true;
    }
    // The tone's samples from frame `from` on, times `vol`.
    void expect_tone(const std::vector<float>& out, size_t from, float vol) {
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], interleaved(*tone, (from * 2 + i) % (2 * tone->frames())) * vol) << i;
    }
};

TEST_F(mixer_test, effects_decode_at_the_mix_rate_and_a_channel_heard_twice_is_kept_once) {
    EXPECT_NEAR(static_cast<double>(tone->frames()), 0.25 * zp::mix_rate, 2.0);
    // 440 Hz left and 660 Hz right: the channels differ.
    double diff = 0;
    for (size_t i = 0; i < tone->frames(); ++i) diff += std::fabs(tone->at(i, 0) - tone->at(i, 1));
    EXPECT_GT(diff, 100.0);
    const zp::Sound mono = pf.load_sound("mono22k.ogg");  // 22.05 kHz, one channel
    ASSERT_NE(mono, nullptr);
    EXPECT_NEAR(static_cast<double>(mono->frames()), 0.25 * zp::mix_rate, 4.0);
    // Its two channels are the same, so it is kept once; the tone's are not.
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(tone->channels, 2);
    EXPECT_EQ(mono->samples.size(), mono->frames());
}

TEST_F(mixer_test, mixing_without_a_device_pulls_the_sound) {
    EXPECT_FALSE(zp::has_audio_device(pf));
    EXPECT_TRUE(silent(pull(256)));
    const zp::Channel ch = pf.play(tone, false);
    EXPECT_TRUE(pf.channel_playing(ch));
    expect_tone(pull(1000), 0, 1.0f);
    expect_tone(pull(1000), 1000, 1.0f);
}

TEST_F(mixer_test, volume_pause_and_resume) {
    const zp::Channel ch = pf.play(tone, true);
    EXPECT_FALSE(pf.channel_playing(ch));  // paused counts as not playing
    pf.channel_volume(ch, 0.5f);
    EXPECT_TRUE(silent(pull(300)));
    pf.channel_resume(ch);
    EXPECT_TRUE(pf.channel_playing(ch));
    expect_tone(pull(300), 0, 0.5f);  // from its first sample, at its volume
    pf.channel_pause(ch);
    EXPECT_TRUE(silent(pull(300)));
    pf.channel_resume(ch);
    expect_tone(pull(300), 300, 0.5f);
    pf.channel_stop(ch);
    EXPECT_FALSE(pf.channel_playing(ch));
    EXPECT_TRUE(silent(pull(300)));
}

TEST_F(mixer_test, overlapping_plays_add) {
    pf.play(tone, false);
    pf.play(tone, false);
    const std::vector<float> out = pull(200);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 2 * interleaved(*tone, i));
}

TEST_F(mixer_test, calls_on_an_ended_channel_are_harmless) {
    const zp::Channel ch = pf.play(tone, false);
    pull(static_cast<int>(tone->frames()) + 10);
    EXPECT_FALSE(pf.channel_playing(ch));
    pf.channel_volume(ch, 0.3f);
    pf.channel_pause(ch);
    pf.channel_resume(ch);  // does not start it again
    EXPECT_FALSE(pf.channel_playing(ch));
    pf.channel_stop(ch);
    EXPECT_TRUE(silent(pull(100)));
    const zp::Channel none;  // names no channel at all
    pf.channel_stop(none);
    EXPECT_FALSE(pf.channel_playing(none));
    const zp::Channel fresh = pf.alloc_channel();  // nothing on it
    EXPECT_FALSE(pf.channel_playing(fresh));
    pf.channel_pause(fresh);
    pf.channel_resume(fresh);
    EXPECT_FALSE(pf.channel_playing(fresh));
}

TEST_F(mixer_test, a_stale_handle_never_touches_a_newer_sound) {
    const zp::Channel old = pf.play(tone, false);
    pf.channel_stop(old);
    // Play until the old slot is taken again by a newer sound.
    std::vector<zp::Channel> newer;
    zp::Channel reuse;
    for (int i = 0; i < 2 * zp::Mixer::slot_count && reuse.slot < 0; ++i) {
        const zp::Channel ch = pf.play(tone, false);
        (ch.slot == old.slot ? reuse : newer.emplace_back()) = ch;
    }
    ASSERT_EQ(reuse.slot, old.slot);
    ASSERT_NE(reuse.gen, old.gen);
    for (const zp::Channel& ch : newer) pf.channel_stop(ch);
    pf.channel_volume(old, 0.0f);
    pf.channel_pause(old);
    pf.channel_stop(old);
    EXPECT_FALSE(pf.channel_playing(old));
    EXPECT_TRUE(pf.channel_playing(reuse));
    expect_tone(pull(500), 0, 1.0f);
}

TEST_F(mixer_test, missing_or_broken_files_are_silent) {
    for (const char* name : {"missing.ogg", "corrupt.ogg", "notogg.ogg", ""}) {
        EXPECT_EQ(pf.load_sound(name), nullptr) << name;
        const zp::Channel fx = pf.play(pf.load_sound(name), false);
        EXPECT_FALSE(pf.channel_playing(fx)) << name;
        const zp::Channel tune = pf.stream(name, true, false);
        pf.channel_volume(tune, 0.5f);
        EXPECT_TRUE(silent(pull(512))) << name;
        EXPECT_FALSE(pf.channel_playing(tune)) << name;
        pf.channel_stop(tune);
    }
}

TEST_F(mixer_test, a_streamed_tune_loops_without_a_seam) {
    const zp::Channel ch = pf.stream("tone.ogg", true, false);
    EXPECT_TRUE(pf.channel_playing(ch));
    const size_t len = tone->frames();
    // Pull in uneven pieces across three passes of the loop.
    std::vector<float> all;
    for (const int n : {100, 4000, 777, 9000, 10000, 9500}) {
        const std::vector<float> part = pull(n);
        all.insert(all.end(), part.begin(), part.end());
    }
    ASSERT_GT(all.size() / 2, 3 * len);
    for (size_t i = 2 * zp::Mixer::fade_frames; i < all.size(); ++i)
        ASSERT_NEAR(all[i], interleaved(*tone, i % (2 * tone->frames())), 1e-4f) << "frame " << i / 2;
    EXPECT_TRUE(pf.channel_playing(ch));
}

TEST_F(mixer_test, a_tune_without_loop_ends) {
    const zp::Channel ch = pf.stream("tone.ogg", false, true);
    EXPECT_FALSE(pf.channel_playing(ch));
    pf.channel_volume(ch, 0.25f);
    pf.channel_resume(ch);
    EXPECT_TRUE(pf.channel_playing(ch));
    const std::vector<float> first = pull(400);
    for (size_t i = 2 * zp::Mixer::fade_frames; i < first.size(); ++i)
        ASSERT_NEAR(first[i], interleaved(*tone, i) * 0.25f, 1e-4f);
    pull(static_cast<int>(tone->frames()));
    EXPECT_FALSE(pf.channel_playing(ch));
    EXPECT_TRUE(silent(pull(100)));
}

TEST_F(mixer_test, a_tune_at_another_rate_streams_as_it_decodes) {
    const zp::Sound mono = pf.load_sound("mono22k.ogg");
    ASSERT_NE(mono, nullptr);
    pf.stream("mono22k.ogg", false, false);
    const std::vector<float> out = pull(static_cast<int>(mono->frames()));
    for (size_t i = 2 * zp::Mixer::fade_frames; i < out.size(); ++i)
        ASSERT_NEAR(out[i], interleaved(*mono, i), 1e-4f) << "frame " << i / 2;
}

TEST_F(mixer_test, starting_a_tune_again_begins_it_anew) {
    zp::Channel ch = pf.stream("tone.ogg", true, false);
    pull(3000);
    pf.channel_stop(ch);
    ch = pf.stream("tone.ogg", true, false);
    const std::vector<float> out = pull(zp::Mixer::fade_frames + 200);
    for (size_t i = 2 * zp::Mixer::fade_frames; i < out.size(); ++i) ASSERT_NEAR(out[i], interleaved(*tone, i), 1e-4f);
}

// The largest jump between neighbouring samples, `before` being the sample
// just ahead of the first.
float largest_step(const std::vector<float>& v, float before_l, float before_r) {
    float worst = std::max(std::fabs(v[0] - before_l), std::fabs(v[1] - before_r));
    for (size_t i = 2; i < v.size(); ++i) worst = std::max(worst, std::fabs(v[i] - v[i - 2]));
    return worst;
}

// A tune loud from its first sample: starting, pausing, resuming and stopping
// it must not click. Its own largest step (a 220 Hz cosine at 0.8) is 0.025.
TEST_F(mixer_test, a_tune_fades_in_and_out_without_a_click) {
    const zp::Sound loud = pf.load_sound("loud.ogg");
    ASSERT_NE(loud, nullptr);
    ASSERT_GT(std::fabs(loud->at(0, 0)), 0.7f);  // the fixture does start loud
    constexpr float bound = 0.04f;
    enum class act { start, pause, resume, stop };
    for (const act a : {act::start, act::pause, act::resume, act::stop}) {
        SCOPED_TRACE(static_cast<int>(a));
        zp::Platform fresh;
        zp::PlatformOptions o;
        zp::without_audio_device(fresh);
        zp::use_fake_clock(fresh, 0);
        zp::set_program_dir(fresh, std::string(ZP_SOURCE_DIR) + "/tests/platform/fixtures");
        ASSERT_TRUE(fresh.init(o));
        std::vector<float> out(2, 0.0f);
        const zp::Channel ch = fresh.stream("loud.ogg", true, a != act::start);
        if (a == act::resume) {
            zp::mix(fresh, out.data(), 1);
            EXPECT_EQ(out[0], 0.0f);  // paused from the start: silent
            fresh.channel_resume(ch);
        } else if (a != act::start) {
            fresh.channel_resume(ch);
            // Up to a crest of the cosine (every 200.45 frames), where a cut is loudest.
            std::vector<float> lead(2 * 2005);
            zp::mix(fresh, lead.data(), 2005);
            out.assign(lead.end() - 2, lead.end());
            ASSERT_GT(std::fabs(out[0]), 0.7f);
            a == act::pause ? fresh.channel_pause(ch) : fresh.channel_stop(ch);
        }
        std::vector<float> next(2 * 2 * zp::Mixer::fade_frames);
        zp::mix(fresh, next.data(), 2 * zp::Mixer::fade_frames);
        EXPECT_LE(largest_step(next, out[0], out[1]), bound);
        const float last = std::fabs(next[next.size() - 1]);
        if (a == act::pause || a == act::stop)
            EXPECT_EQ(last, 0.0f);  // and it does go quiet within the fade
        else
            EXPECT_GT(std::max(last, std::fabs(next[next.size() - 3])), 0.05f);  // and it does come in
    }
}

TEST_F(mixer_test, a_full_mixer_takes_the_oldest_effect_and_keeps_the_tune) {
    const zp::Channel tune = pf.stream("loud.ogg", true, false);
    std::vector<zp::Channel> fx;
    for (int i = 0; i < zp::Mixer::slot_count + 3; ++i) fx.push_back(pf.play(tone, false));
    EXPECT_TRUE(pf.channel_playing(tune));
    // Three effects had to go, the three oldest: the one slot the tune holds
    // left 63 for effects.
    for (size_t i = 0; i < fx.size(); ++i) EXPECT_EQ(pf.channel_playing(fx[i]), i >= 4) << i;
    for (size_t i = 4; i < fx.size(); ++i) pf.channel_stop(fx[i]);
    // The tune is still heard, after its fade-in, as the fixture itself.
    const zp::Sound loud = pf.load_sound("loud.ogg");
    const std::vector<float> out = pull(1000);
    for (size_t i = 2 * zp::Mixer::fade_frames; i < out.size(); ++i)
        ASSERT_NEAR(out[i], interleaved(*loud, i), 1e-4f) << "frame " << i / 2;
}

}  // namespace

namespace {

std::string repo_file(const std::string& rel) { return std::string(ZP_SOURCE_DIR) + "/" + rel; }

// The loudest the game can sound: the in-game tune and the hazard-cycle
// sound at full volume, and over them every effect the game has, all at once
// and again a little later (the game plays a handful at most). Nothing may
// reach full scale, and once the burst is over the tune is heard untouched.
TEST(mixer_alone_test, the_loudest_mix_stays_under_full_scale) {
    zp::Mixer mixer(false);
    const zp::Channel tune = mixer.stream(repo_file("data/zpplay.ogg"), true, false);
    std::vector<zp::Sound> all;
    for (const char* name : {"process", "grnproms", "grunning", "bluproms", "brunning", "grnwins", "bluwins",
                             "runproms", "promon", "promoff", "bothdie", "slctboard", "bdinvalid"}) {
        all.push_back(zp::decode_ogg_file(repo_file(std::string("data/") + name + ".ogg")));
        ASSERT_NE(all.back(), nullptr) << name;
    }
    // Pulled a device's buffer at a time, as the tune is decoded ahead.
    constexpr int piece = 1024;
    std::vector<float> out(2 * piece);
    size_t pulled = 0;
    const auto pull_peak = [&](int pieces) {
        float peak = 0.0f;
        for (int p = 0; p < pieces; ++p, pulled += piece) {
            mixer.mix(out.data(), piece);
            for (const float v : out) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    };
    pull_peak(20);  // the tune under way
    for (int round = 0; round < 2; ++round) {
        for (const zp::Sound& s : all) mixer.play(s, false);
        const float peak = pull_peak(12);
        EXPECT_LE(peak, zp::Mixer::limit_ceiling + 1e-6f) << "round " << round;
        EXPECT_GT(peak, 0.8f) << "round " << round;  // loud, not turned down for good
    }
    // Once every effect has ended (the longest is under 2 s) the tune alone
    // comes through as decoded.
    pull_peak(150);
    const zp::Sound ref = zp::decode_ogg_file(repo_file("data/zpplay.ogg"));
    ASSERT_NE(ref, nullptr);
    const size_t at = pulled;
    pull_peak(4);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], interleaved(*ref, (at + 3 * piece) * 2 + i)) << "sample " << i;
    EXPECT_TRUE(mixer.playing(tune));
}

TEST(mixer_alone_test, stopped_tunes_are_let_go) {
    zp::Mixer mixer(false);
    const std::string tune = std::string(ZP_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg";
    std::vector<float> out(512);
    zp::Channel last;
    for (int i = 0; i < 100; ++i) {
        mixer.stop(last);
        last = mixer.stream(tune, true, false);
        if (i % 10 == 0) mixer.mix(out.data(), 256);
    }
    EXPECT_LE(mixer.decoding(), 2u);
    mixer.mix(out.data(), 256);
    EXPECT_EQ(mixer.decoding(), 1u);
    mixer.stop(last);
    mixer.mix(out.data(), 256);
    EXPECT_EQ(mixer.decoding(), 0u);
}

}  // namespace
