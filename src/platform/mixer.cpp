// The mixer. One lock guards the slots and the tunes' buffers; decoding and
// file access happen outside it, never in the device's callback.
#include "platform/mixer.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zp {

namespace {

constexpr size_t tune_ahead_frames = mix_rate / 2;  // half a second decoded ahead
constexpr int decode_chunk = 2048;

// Linear resampling to mix_rate for files made at another rate.
struct Resampler {
    double step = 1.0;  // input frames per output frame
    double t = 0.0;
    float prev[2] = {0.0f, 0.0f};
    bool primed = false;

    void feed(const float* in, size_t frames, std::vector<float>& out) {
        if (step == 1.0) {
            out.insert(out.end(), in, in + frames * 2);
            return;
        }
        for (size_t i = 0; i < frames; ++i) {
            const float* f = in + i * 2;
            if (!primed) {
                prev[0] = f[0], prev[1] = f[1];
                primed = true;
                continue;
            }
            for (; t < 1.0; t += step) {
                out.push_back(prev[0] + (f[0] - prev[0]) * static_cast<float>(t));
                out.push_back(prev[1] + (f[1] - prev[1]) * static_cast<float>(t));
            }
            t -= 1.0;
            prev[0] = f[0], prev[1] = f[1];
        }
    }
};

// Reads up to `want` frames as stereo into `stereo`; 0 at the end or on a hard error.
long read_stereo(OggVorbis_File& vf, int want, std::vector<float>& stereo) {
    float** pcm = nullptr;
    int link = 0;
    long n;
    do {
        n = ov_read_float(&vf, &pcm, want, &link);
    } while (n == OV_HOLE);
    if (n <= 0) return 0;
    const vorbis_info* vi = ov_info(&vf, link);
    const int ch = vi ? vi->channels : 1;
    stereo.resize(static_cast<size_t>(n) * 2);
    for (long i = 0; i < n; ++i) {
        stereo[i * 2] = pcm[0][i];
        stereo[i * 2 + 1] = pcm[ch > 1 ? 1 : 0][i];
    }
    return n;
}

double rate_step(OggVorbis_File& vf) {
    const vorbis_info* vi = ov_info(&vf, -1);
    return vi && vi->rate > 0 ? static_cast<double>(vi->rate) / mix_rate : 1.0;
}

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Sound decode_ogg_file(const std::string& path) {
    OggVorbis_File vf;
    if (!file_exists(path) || ov_fopen(path.c_str(), &vf) != 0) return nullptr;
    auto snd = std::make_shared<PcmSound>();
    Resampler rs;
    rs.step = rate_step(vf);
    std::vector<float> chunk;
    while (const long n = read_stereo(vf, decode_chunk, chunk))
        rs.feed(chunk.data(), static_cast<size_t>(n), snd->samples);
    ov_clear(&vf);
    if (snd->samples.empty()) return nullptr;
    std::vector<float>& v = snd->samples;
    bool same = true;
    for (size_t i = 0; same && i < v.size(); i += 2) same = v[i] == v[i + 1];
    if (same) {
        for (size_t i = 0; i < v.size() / 2; ++i) v[i] = v[i * 2];
        v.resize(v.size() / 2);
        v.shrink_to_fit();
        snd->channels = 1;
    }
    return snd;
}

struct TuneStream {
    std::string path;
    bool loop = false;
    // The decoder's side (under the mixer's decode lock).
    OggVorbis_File vf{};
    bool opened = false;
    bool produced_since_seek = false;
    Resampler rs;
    // Shared with the mixer (under its lock): a ring of decoded frames, made
    // by the decoder when it opens the file, so starting a tune allocates little.
    std::vector<float> ring;
    size_t rd = 0, count = 0;
    bool eof = false, failed = false, cancelled = false;

    ~TuneStream() {
        if (opened) ov_clear(&vf);
    }
    size_t capacity() const { return ring.size() / 2; }
};

// Adds up to `frames` of a tune, its gain a step a frame nearer 1, or nearer
// 0 when it is on its way out; false once it has faded out.
static bool mix_tune(TuneStream& t, float vol, float& fade, bool out_going, float* out, int frames) {
    constexpr float step = 1.0f / Mixer::fade_frames;
    const size_t cap = t.capacity();
    const size_t n = std::min(static_cast<size_t>(frames), t.count);
    size_t i = 0;
    for (; i < n; ++i) {
        if (out_going) {
            fade -= step;
            if (fade <= 0.0f) {
                fade = 0.0f;
                break;
            }
        } else {
            fade = std::min(1.0f, fade + step);
        }
        const size_t r = (t.rd + i) % cap;
        out[i * 2] += t.ring[r * 2] * vol * fade;
        out[i * 2 + 1] += t.ring[r * 2 + 1] * vol * fade;
    }
    t.rd = (t.rd + i) % cap;
    t.count -= i;
    return fade > 0.0f;
}

Mixer::Mixer(bool threaded) : threaded_(threaded) {
    if (threaded_) decoder_ = std::thread([this] { decoder_loop(); });
}

Mixer::~Mixer() {
    {
        std::lock_guard lk(mu_);
        quit_ = true;
    }
    wake_.notify_all();
    if (decoder_.joinable()) decoder_.join();
}

void Mixer::decoder_loop() {
    while (!quit_) {
        service_streams();
        std::unique_lock lk(mu_);
        wake_.wait_for(lk, std::chrono::milliseconds(10), [this] { return quit_.load(); });
    }
}

Mixer::Slot* Mixer::find(Channel ch) {
    if (ch.slot < 0 || ch.slot >= slot_count || ch.gen == 0) return nullptr;
    Slot& s = slots_[ch.slot];
    return s.gen == ch.gen ? &s : nullptr;
}

// The least recently claimed free slot, else the oldest effect is cut short.
// A tune's slot is never taken: the music would go silent until the next one.
// -1 when tunes hold every slot.
int Mixer::claim_slot() {
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
        for (int i = 0; i < slot_count; ++i) {
            const Slot& s = slots_[i];
            if (s.active && (pass == 0 || s.tune)) continue;
            if (best < 0 || s.serial < slots_[best].serial) best = i;
        }
    return best;
}

Channel Mixer::take_slot(int i) {
    Slot& s = slots_[i];
    if (++s.gen == 0) s.gen = 1;
    s.active = false;
    s.paused = false;
    s.vol = 1.0f;
    s.pos = 0;
    s.fade = 0.0f;
    s.serial = ++serial_;
    return {i, s.gen};
}

// Empties a slot; a tune on it is handed back to be let go of outside the lock.
std::shared_ptr<TuneStream> Mixer::release(Slot& s) {
    s.active = false;
    s.snd.reset();
    if (s.tune) s.tune->cancelled = true;
    return std::move(s.tune);
}

Channel Mixer::alloc() {
    std::shared_ptr<TuneStream> doomed;
    std::lock_guard lk(mu_);
    const int i = claim_slot();
    if (i < 0) return {};
    doomed = release(slots_[i]);
    return take_slot(i);
}

Channel Mixer::play(const Sound& snd, bool paused) {
    std::shared_ptr<TuneStream> doomed;
    std::lock_guard lk(mu_);
    const int i = claim_slot();
    if (i < 0) return {};
    doomed = release(slots_[i]);
    const Channel ch = take_slot(i);
    Slot& s = slots_[i];
    if (snd && snd->frames() > 0) {
        s.snd = snd;
        s.active = true;
        s.paused = paused;
    }
    return ch;
}

Channel Mixer::stream(const std::string& path, bool loop, bool paused) {
    std::shared_ptr<TuneStream> tune;
    if (file_exists(path)) {
        tune = std::make_shared<TuneStream>();
        tune->path = path;
        tune->loop = loop;
    }
    std::shared_ptr<TuneStream> doomed;
    std::vector<std::shared_ptr<TuneStream>> stopped, live;  // let go of outside the lock
    Channel ch;
    {
        std::lock_guard lk(mu_);
        const int i = claim_slot();
        if (i < 0) return {};
        doomed = release(slots_[i]);
        ch = take_slot(i);
        if (tune) {
            Slot& s = slots_[i];
            s.tune = tune;
            s.active = true;
            s.paused = paused;
            // Stopped tunes wait here for the decoder; with nobody mixing
            // they must not pile up.
            for (auto& t : tunes_) (t->cancelled ? stopped : live).push_back(std::move(t));
            tunes_.swap(live);
            tunes_.push_back(tune);
        }
    }
    if (tune && threaded_) wake_.notify_all();
    return ch;
}

void Mixer::volume(Channel ch, float v) {
    std::lock_guard lk(mu_);
    if (Slot* s = find(ch)) s->vol = std::max(v, 0.0f);
}

void Mixer::pause(Channel ch) {
    std::lock_guard lk(mu_);
    if (Slot* s = find(ch)) s->paused = true;
}

void Mixer::resume(Channel ch) {
    std::lock_guard lk(mu_);
    if (Slot* s = find(ch)) s->paused = false;
}

void Mixer::stop(Channel ch) {
    std::shared_ptr<TuneStream> doomed;
    std::lock_guard lk(mu_);
    if (Slot* s = find(ch)) {
        // A tune that is sounding fades out off its slot instead of dropping
        // to silence in one sample; the slot is free at once.
        if (s->tune && s->active && s->fade > 0.0f) {
            if (tails_.size() >= 8) {
                spent_.push_back(std::move(tails_.front().tune));
                tails_.erase(tails_.begin());
            }
            tails_.push_back({s->tune, s->vol, s->fade});
        }
        doomed = release(*s);
    }
}

bool Mixer::playing(Channel ch) {
    std::lock_guard lk(mu_);
    const Slot* s = find(ch);
    return s && s->active && !s->paused;
}

std::vector<std::string> Mixer::sounding_tunes() {
    std::lock_guard lk(mu_);
    std::vector<std::string> out;
    for (const Slot& s : slots_) {
        if (s.active && !s.paused && s.tune) out.push_back(s.tune->path);
    }
    return out;
}

size_t Mixer::decoding() {
    std::lock_guard lk(mu_);
    return tunes_.size();
}

void Mixer::service_streams() {
    std::lock_guard dlk(decode_mu_);
    std::vector<std::shared_ptr<TuneStream>> work;
    std::vector<std::shared_ptr<TuneStream>> doomed;
    {
        std::lock_guard lk(mu_);
        doomed.swap(spent_);
        for (auto& t : tunes_) (t->cancelled || t->failed || t->eof ? doomed : work).push_back(t);
        tunes_ = work;
    }
    std::vector<float> chunk, out;
    for (auto& t : work) {
        if (!t->opened) {
            const bool ok = ov_fopen(t->path.c_str(), &t->vf) == 0;
            t->opened = ok;
            if (!ok) {
                std::lock_guard lk(mu_);
                t->failed = true;
                continue;
            }
            t->rs.step = rate_step(t->vf);
            std::vector<float> ring(tune_ahead_frames * 2);
            std::lock_guard lk(mu_);
            t->ring.swap(ring);
        }
        for (;;) {
            size_t space;
            {
                std::lock_guard lk(mu_);
                if (t->cancelled) break;
                space = t->capacity() - t->count;
            }
            if (space < decode_chunk) break;
            out.clear();
            bool ended = false;
            // No more input than the ring can take once resampled.
            const int want = std::clamp(static_cast<int>(static_cast<double>(space) * t->rs.step) - 2, 16,
                                        decode_chunk / 2);
            const long n = read_stereo(t->vf, want, chunk);
            if (n > 0) {
                t->produced_since_seek = true;
                t->rs.feed(chunk.data(), static_cast<size_t>(n), out);
            } else if (t->loop && t->produced_since_seek && ov_pcm_seek(&t->vf, 0) == 0) {
                t->produced_since_seek = false;  // an empty file must not loop forever
            } else {
                ended = true;
            }
            std::lock_guard lk(mu_);
            const size_t cap = t->capacity();
            const size_t frames = std::min(out.size() / 2, cap - t->count);
            for (size_t i = 0; i < frames; ++i) {
                const size_t w = (t->rd + t->count + i) % cap;
                t->ring[w * 2] = out[i * 2];
                t->ring[w * 2 + 1] = out[i * 2 + 1];
            }
            t->count += frames;
            if (ended) {
                t->eof = true;
                break;
            }
        }
    }
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    if (!threaded_) service_streams();
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lk(mu_);
    for (Slot& s : slots_) {
        if (!s.active) continue;
        if (s.snd) {
            if (s.paused) continue;
            const size_t n = std::min(static_cast<size_t>(frames), s.snd->frames() - s.pos);
            if (s.snd->channels == 1) {
                const float* src = &s.snd->samples[s.pos];
                for (size_t i = 0; i < n; ++i) {
                    const float v = src[i] * s.vol;
                    out[i * 2] += v;
                    out[i * 2 + 1] += v;
                }
            } else {
                const float* src = &s.snd->samples[s.pos * 2];
                for (size_t i = 0; i < n * 2; ++i) out[i] += src[i] * s.vol;
            }
            s.pos += n;
            if (s.pos >= s.snd->frames()) s.active = false;
        } else if (s.tune) {
            TuneStream& t = *s.tune;
            if (t.failed || (t.eof && t.count == 0)) {
                s.active = false;
                continue;
            }
            if (t.count == 0) continue;  // not decoded yet: it starts when it is
            if (s.paused && s.fade <= 0.0f) continue;
            mix_tune(t, s.vol, s.fade, s.paused, out, frames);
            if (t.failed || (t.eof && t.count == 0)) s.active = false;
        }
    }
    for (size_t k = 0; k < tails_.size();) {
        Tail& tl = tails_[k];
        if (tl.tune->count > 0 && mix_tune(*tl.tune, tl.vol, tl.fade, true, out, frames)) {
            ++k;
            continue;
        }
        spent_.push_back(std::move(tl.tune));
        tails_.erase(tails_.begin() + static_cast<long>(k));
    }
    limit(out, frames);
}

void Mixer::limit(float* out, int frames) {
    static const float release = 1.0f - std::exp(-1.0f / (0.06f * mix_rate));
    for (int i = 0; i < frames; ++i) {
        float* f = out + static_cast<size_t>(i) * 2;
        const float peak = std::max(std::fabs(f[0]), std::fabs(f[1]));
        const float need = peak > limit_ceiling ? limit_ceiling / peak : 1.0f;
        // Moving up toward `need` never passes it, so no sample passes the ceiling.
        gain_ = need < gain_ ? need : gain_ + (need - gain_) * release;
        if (gain_ > 0.9999f && need == 1.0f) gain_ = 1.0f;  // back to the untouched signal
        f[0] *= gain_;
        f[1] *= gain_;
    }
}

}  // namespace zp
