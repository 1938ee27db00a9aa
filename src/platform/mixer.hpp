// Our audio mixer: channels in slots with generations, decoded effects, and
// tunes decoded ahead from their files (no SDL here; audio.cpp feeds a device).
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.hpp"

namespace zp {

constexpr int mix_rate = 44100;

// A whole effect at mix_rate: stereo interleaved, or one channel heard in
// both when the two were the same (most effects: half the memory).
struct PcmSound {
    std::vector<float> samples;
    int channels = 2;
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
    // Channel c (0 left, 1 right) of a frame.
    float at(size_t frame, int c) const { return samples[frame * channels + (channels > 1 ? c : 0)]; }
};

// The file decoded whole; null when it is missing or not Ogg Vorbis.
Sound decode_ogg_file(const std::string& path);

struct TuneStream;

class Mixer {
public:
    static constexpr int slot_count = 64;
    // Tunes fade in and out over this many frames (6 ms), so starting,
    // pausing and stopping one never clicks.
    static constexpr int fade_frames = mix_rate * 6 / 1000;
    // The mix never leaves +-limit_ceiling: a sum that would pass it is
    // turned down at once and let back up over about a tenth of a second.
    static constexpr float limit_ceiling = 0.97f;

    // threaded: a decoder thread keeps the tunes ahead of the device;
    // otherwise mix() decodes what it needs itself (tests, no device).
    explicit Mixer(bool threaded);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    Channel alloc();
    Channel play(const Sound& snd, bool paused);
    Channel stream(const std::string& path, bool loop, bool paused);
    void volume(Channel ch, float v);
    void pause(Channel ch);
    void resume(Channel ch);
    void stop(Channel ch);
    bool playing(Channel ch);

    // Writes `frames` stereo frames (interleaved), the sum of every channel.
    void mix(float* out, int frames);
    // Opens pending tunes and tops up every tune's buffer.
    void service_streams();
    // How many tunes the decoder still keeps (stopped ones must go).
    size_t decoding();
    // The files of the tunes sounding now (neither paused, stopped nor ended).
    std::vector<std::string> sounding_tunes();

private:
    struct Slot {
        uint32_t gen = 0;
        bool active = false;  // a sound is on it and has not ended
        bool paused = false;
        float vol = 1.0f;
        Sound snd;
        size_t pos = 0;
        std::shared_ptr<TuneStream> tune;
        float fade = 0.0f;  // a tune's gain on its way in or out
        uint64_t serial = 0;
    };
    // A stopped tune's last few milliseconds, fading out off its slot.
    struct Tail {
        std::shared_ptr<TuneStream> tune;
        float vol = 1.0f;
        float fade = 0.0f;
    };

    Slot* find(Channel ch);
    int claim_slot();
    Channel take_slot(int i);
    std::shared_ptr<TuneStream> release(Slot& s);
    void decoder_loop();
    void limit(float* out, int frames);

    std::mutex mu_;
    Slot slots_[slot_count];
    uint64_t serial_ = 0;
    std::vector<std::shared_ptr<TuneStream>> tunes_;  // guarded by mu_
    std::vector<Tail> tails_;                          // guarded by mu_
    // Ended tails wait here to be let go of off the device's thread.
    std::vector<std::shared_ptr<TuneStream>> spent_;  // guarded by mu_
    float gain_ = 1.0f;                               // the limiter's, under mu_
    std::mutex decode_mu_;                            // one decoder at a time
    std::vector<float> scratch_;
    bool threaded_;
    std::atomic<bool> quit_{false};
    std::condition_variable wake_;
    std::thread decoder_;
};

}  // namespace zp
