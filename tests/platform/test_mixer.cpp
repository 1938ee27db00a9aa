// The mixer with no device: samples pulled directly. Channel handles, ended
// channels, broken files, volume and pause, tunes streamed and looped.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/mixer.hpp"
#include "platform/platform.hpp"

namespace {

struct Mixer : ::testing::Test {
    zp::Platform pf;
    zp::Sound tone;
    void SetUp() override {
        zp::PlatformOptions o;
        o.audio_device = false;
        o.real_clock = false;
        o.program_dir = std::string(ZP_SOURCE_DIR) + "/tests/platform/fixtures";
        ASSERT_TRUE(pf.init(o));
        tone = pf.load_sound("tone.ogg");
        ASSERT_NE(tone, nullptr);
    }
    std::vector<float> pull(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
        pf.mix(out.data(), frames);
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
            ASSERT_FLOAT_EQ(out[i], tone->samples[(from * 2 + i) % tone->samples.size()] * vol) << i;
    }
};

TEST_F(Mixer, effects_decode_to_stereo_at_the_mix_rate) {
    EXPECT_NEAR(static_cast<double>(tone->frames()), 0.25 * zp::mix_rate, 2.0);
    // 440 Hz left and 660 Hz right: the channels differ.
    double diff = 0;
    for (size_t i = 0; i < tone->frames(); ++i) diff += std::fabs(tone->samples[i * 2] - tone->samples[i * 2 + 1]);
    EXPECT_GT(diff, 100.0);
    const zp::Sound mono = pf.load_sound("mono22k.ogg");  // 22.05 kHz, one channel
    ASSERT_NE(mono, nullptr);
    EXPECT_NEAR(static_cast<double>(mono->frames()), 0.25 * zp::mix_rate, 4.0);
    for (size_t i = 0; i < mono->frames(); ++i) ASSERT_EQ(mono->samples[i * 2], mono->samples[i * 2 + 1]);
}

TEST_F(Mixer, mixing_without_a_device_pulls_the_sound) {
    EXPECT_FALSE(pf.has_audio_device());
    EXPECT_TRUE(silent(pull(256)));
    const zp::Channel ch = pf.play(tone, false);
    EXPECT_TRUE(pf.channel_playing(ch));
    expect_tone(pull(1000), 0, 1.0f);
    expect_tone(pull(1000), 1000, 1.0f);
}

TEST_F(Mixer, volume_pause_and_resume) {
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

TEST_F(Mixer, overlapping_plays_add) {
    pf.play(tone, false);
    pf.play(tone, false);
    const std::vector<float> out = pull(200);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], std::clamp(2 * tone->samples[i], -1.0f, 1.0f));
}

TEST_F(Mixer, calls_on_an_ended_channel_are_harmless) {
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

TEST_F(Mixer, a_stale_handle_never_touches_a_newer_sound) {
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

TEST_F(Mixer, missing_or_broken_files_are_silent) {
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

TEST_F(Mixer, a_streamed_tune_loops_without_a_seam) {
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
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_NEAR(all[i], tone->samples[i % tone->samples.size()], 1e-4f) << "frame " << i / 2;
    EXPECT_TRUE(pf.channel_playing(ch));
}

TEST_F(Mixer, a_tune_without_loop_ends) {
    const zp::Channel ch = pf.stream("tone.ogg", false, true);
    EXPECT_FALSE(pf.channel_playing(ch));
    pf.channel_volume(ch, 0.25f);
    pf.channel_resume(ch);
    EXPECT_TRUE(pf.channel_playing(ch));
    const std::vector<float> first = pull(400);
    for (size_t i = 0; i < first.size(); ++i) ASSERT_NEAR(first[i], tone->samples[i] * 0.25f, 1e-4f);
    pull(static_cast<int>(tone->frames()));
    EXPECT_FALSE(pf.channel_playing(ch));
    EXPECT_TRUE(silent(pull(100)));
}

TEST_F(Mixer, a_tune_at_another_rate_streams_as_it_decodes) {
    const zp::Sound mono = pf.load_sound("mono22k.ogg");
    ASSERT_NE(mono, nullptr);
    pf.stream("mono22k.ogg", false, false);
    const std::vector<float> out = pull(static_cast<int>(mono->frames()));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], mono->samples[i], 1e-4f) << "frame " << i / 2;
}

TEST_F(Mixer, starting_a_tune_again_begins_it_anew) {
    zp::Channel ch = pf.stream("tone.ogg", true, false);
    pull(3000);
    pf.channel_stop(ch);
    ch = pf.stream("tone.ogg", true, false);
    const std::vector<float> out = pull(200);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], tone->samples[i], 1e-4f);
}

}  // namespace

namespace {

TEST(mixer_test, stopped_tunes_are_let_go) {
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
