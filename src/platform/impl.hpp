// The platform's private state, shared by its service modules (SDL lives here).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/changes.hpp"
#include "platform/collision.hpp"
#include "platform/draw_queue.hpp"
#include "platform/input_state.hpp"
#include "platform/mixer.hpp"
#include "platform/pacer.hpp"
#include "platform/platform.hpp"
#include "platform/soft_blit.hpp"

namespace zp {

// A multi-frame image: the frames side by side in one atlas.
struct Image {
    int fw = 0, fh = 0, frames = 0;
    int hx = 0, hy = 0;
    int cols = 1;                  // frames a row of the atlas
    int aw = 0, ah = 0;            // atlas size
    std::vector<uint32_t> argb;    // atlas pixels; alpha 0 exactly where black
    std::vector<std::unique_ptr<FrameShape>> shapes;  // built on first overlap test
    std::vector<FrameRuns> runs;   // opaque runs a frame, built on its first draw

    int frame_x(int f) const { return (f % cols) * fw; }
    int frame_y(int f) const { return (f / cols) * fh; }
};

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    int left = 0, top = 0;           // bitmap offset from the pen and baseline
    int advance = 0;
    bool present = false;
};

struct Font {
    Glyph glyphs[128];
    int line_height = 0;
    int ascender = 0;
    int aw = 0, ah = 0;
    std::vector<uint32_t> smooth;   // white, alpha = coverage
    std::vector<uint32_t> masked;   // white, alpha 0 or 255 (coverage at least half)
    std::vector<FrameRuns> runs_smooth, runs_masked;  // a glyph each, built on first draw
    const Glyph* glyph(unsigned char c) const;
};

// The monotonic clock in nanoseconds; sleeps end at an absolute time.
class MonotonicClock : public PaceClock {
public:
    uint64_t now() override;
    uint64_t per_second() const override { return 1'000'000'000; }
    void sleep_until(uint64_t t) override;
    uint64_t asleep() const { return asleep_; }  // all the time its sleeps took, waking included

private:
    uint64_t asleep_ = 0;
};

struct Platform::Impl {
    PlatformOptions opt;
    bool audio_device = true;  // either false only when scripted.hpp asks
    bool real_clock = true;
    std::string error;
    std::string title;
    bool answer_ok = true;
    bool answer_injected = false;
    bool sdl_events = false;   // events and joystick initialised
    bool sdl_video = false;
    bool sdl_audio = false;

    // graphics: every mode draws into `surface`; a window shows it through
    // its own framebuffer `shown` (what changed, copied and sent), full
    // screen through `screen`, one streaming texture, scaled
    GraphicsMode mode = GraphicsMode::offscreen;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Surface* shown = nullptr;  // owned by the window
    bool show_all = true;          // what is shown is not known to be the picture
    std::vector<ChangedBox> changed;  // room for a box a band of rows
    std::vector<SDL_Rect> sent;
    std::vector<uint32_t> last_shown;  // through a renderer: the picture it shows
    int gw = 0, gh = 0;
    uint8_t clear_rgb[3] = {0, 0, 0};
    MonotonicClock pace_clock;
    Pacer pacer{pace_clock, 60};

    // drawing state
    int blend = blend_mask;
    float alpha = 1.0f;
    uint8_t color[3] = {255, 255, 255};
    float rot = 0.0f, sx = 1.0f, sy = 1.0f;

    std::vector<std::unique_ptr<Image>> images;
    // The frame's drawing until its picture is needed: made then, by the
    // frame's own thread or, for a busy one, shared out by bands of rows;
    // it keeps the images' frames as drawn turned or scaled.
    mutable DrawQueue queue;
    std::vector<std::unique_ptr<Font>> fonts;
    int font = -1;
    void* ft_library = nullptr;  // FT_Library, opened with the first font

    // input
    InputState input;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID joystick_id = -1;
    int virtual_joystick = -1;     // device index of the one tests attach
    bool injected_joystick = false;
    std::function<void()> while_waiting;  // offscreen stand-in for the events a wait gets

    // audio
    std::unique_ptr<Mixer> mixer;
    SDL_AudioDeviceID audio_dev = 0;

    // files
    std::map<std::string, std::span<const uint8_t>, std::less<>> embedded;
    std::string program_dir;  // asked for before init, or the executable's folder

    // time and chance
    Rng rng;
    uint32_t fake_ms = 0;

    ~Impl();
    Image* image(ImageId id) const;
    void pump();
    void handle(const SDL_Event& e);
    void open_first_joystick();
    void close_graphics();
    bool open_screen(GraphicsMode mode, int w, int h);
    bool open_framebuffer(int w, int h);
    int take_changes(uint32_t* to, int to_pitch);
    void show_changes();
    BlitTarget target() const;
    BlitTarget drawn() const;  // the picture with everything asked for drawn
    BlitInk ink() const;  // colour, blend and alpha as the blitter takes them
};

}  // namespace zp
