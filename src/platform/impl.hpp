// The platform's private state, shared by its service modules (SDL lives here).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/collision.hpp"
#include "platform/input_state.hpp"
#include "platform/mixer.hpp"
#include "platform/pacer.hpp"
#include "platform/platform.hpp"
#include "platform/soft_blit.hpp"

namespace zp {

// What each texture was last given, so unchanged state costs no SDL call.
struct TexState {
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool known = false;
};

// A multi-frame image: the frames side by side in one atlas, one texture.
struct Image {
    int fw = 0, fh = 0, frames = 0;
    int hx = 0, hy = 0;
    int cols = 1;                  // frames a row of the atlas
    int aw = 0, ah = 0;            // atlas size
    std::vector<uint32_t> argb;    // atlas pixels; alpha 0 exactly where black
    SDL_Texture* tex = nullptr;
    bool tex_dirty = true;
    TexState st;
    std::vector<std::unique_ptr<FrameShape>> shapes;  // built on first overlap test
    std::vector<FrameRuns> runs;   // opaque runs a frame, built on its first offscreen draw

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
    SDL_Texture* tex_smooth = nullptr;
    SDL_Texture* tex_masked = nullptr;
    TexState st_smooth, st_masked;
    const Glyph* glyph(unsigned char c) const;
};

class SdlPaceClock : public PaceClock {
public:
    uint64_t now() override { return SDL_GetPerformanceCounter(); }
    uint64_t per_second() const override { return SDL_GetPerformanceFrequency(); }
    void sleep(uint64_t ticks) override;
    void spin() override;
};

struct Platform::Impl {
    PlatformOptions opt;
    std::string error;
    std::string title;
    bool answer_ok = true;
    bool answer_injected = false;
    bool sdl_events = false;   // events and joystick initialised
    bool sdl_video = false;
    bool sdl_audio = false;

    // graphics
    GraphicsMode mode = GraphicsMode::offscreen;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the offscreen target
    int gw = 0, gh = 0;
    uint8_t clear_rgb[3] = {0, 0, 0};
    SdlPaceClock pace_clock;
    Pacer pacer{pace_clock, 60};

    // drawing state
    int blend = blend_mask;
    float alpha = 1.0f;
    uint8_t color[3] = {255, 255, 255};
    float rot = 0.0f, sx = 1.0f, sy = 1.0f;

    std::vector<std::unique_ptr<Image>> images;
    std::vector<std::unique_ptr<Font>> fonts;
    int font = -1;
    void* ft_library = nullptr;  // FT_Library, opened with the first font

    // input
    InputState input;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID joystick_id = -1;
    int virtual_joystick = -1;     // device index of the one tests attach
    bool injected_joystick = false;

    // audio
    std::unique_ptr<Mixer> mixer;
    SDL_AudioDeviceID audio_dev = 0;

    // files
    std::map<std::string, std::span<const uint8_t>, std::less<>> embedded;
    std::string program_dir;

    // time and chance
    Rng rng;
    uint32_t fake_ms = 0;

    ~Impl();
    Image* image(ImageId id) const;
    void pump();
    void handle(const SDL_Event& e);
    void open_first_joystick();
    void drop_textures();
    void close_graphics();
    SDL_Texture* texture_of(Image& img);
    void apply(SDL_Texture* tex, TexState& st);  // the drawing state onto a texture
};

// The game's blend mode as SDL's (mask is SDL blending over 0-or-255 alpha).
SDL_BlendMode sdl_blend(int mode);

}  // namespace zp
