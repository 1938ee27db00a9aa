// The platform's life, the graphics (window, desktop full screen, offscreen
// surface), frame pacing, the message box and the window functions.
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/impl.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zp {

namespace {
// Video, audio and input drivers that SDL loads (Mesa, EGL, D-Bus, PulseAudio)
// keep allocations made at start for good, often in libraries unloaded by the
// time the leak check runs. They are not ours to find: the leak checker skips
// what is allocated while one of these lives.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

// With no display SDL falls back by itself on a video driver that shows
// nothing, and the game would run where nobody can see or end it; only a
// driver asked for by name (tests) may be one of those.
bool unseen_video_driver() {
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!chosen || (asked && *asked)) return false;
    return SDL_strcmp(chosen, "offscreen") == 0 || SDL_strcmp(chosen, "dummy") == 0;
}
// GL from Mesa's rasterisers that run on the processor; the renderer's
// context is current just after it is made.
bool gl_on_processor(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = get ? reinterpret_cast<const char*>(get(0x1F01)) : nullptr;  // GL_RENDERER
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software Rasterizer"));
}
}  // namespace

void close_font_library(void* lib);  // font.cpp

uint64_t MonotonicClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(ts.tv_nsec);
}

// An absolute wake-up: no rounding to milliseconds, no time lost between
// reading the clock and going to sleep, and a signal only resumes the sleep.
void MonotonicClock::sleep_until(uint64_t t) {
    const uint64_t from = now();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(t / 1'000'000'000u);
    ts.tv_nsec = static_cast<long>(t % 1'000'000'000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
    asleep_ += now() - from;
}

Platform::Platform() : im_(std::make_unique<Impl>()) {}
Platform::~Platform() = default;

Platform::Impl::~Impl() {
    if (audio_dev) SDL_CloseAudioDevice(audio_dev);
    mixer.reset();
    close_graphics();
    fonts.clear();
    close_font_library(ft_library);
    if (joystick) SDL_JoystickClose(joystick);
    if (virtual_joystick >= 0) SDL_JoystickDetachVirtual(virtual_joystick);
    if (sdl_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (sdl_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdl_events) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    if (SDL_WasInit(0) == 0) SDL_Quit();  // the last platform gone
}

Image* Platform::Impl::image(ImageId id) const {
    if (id < 0 || id >= static_cast<int>(images.size())) return nullptr;
    return images[id].get();
}

void Platform::Impl::close_graphics() {
    queue.drop();
    if (screen) SDL_DestroyTexture(screen);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    screen = nullptr;
    renderer = nullptr;
    window = nullptr;
    surface = nullptr;
    shown = nullptr;
    show_all = true;
    last_shown = {};
}

bool Platform::init(const PlatformOptions& opt) {
    Impl& m = *im_;
    m.opt = opt;
    if (m.program_dir.empty()) {  // none asked for: the executable's folder
        if (char* base = SDL_GetBasePath()) {
            m.program_dir = base;
            SDL_free(base);
        } else {
            m.program_dir = "./";
        }
    }
    if (m.program_dir.back() != '/') m.program_dir += '/';

    // The stick must keep working while a message box or another window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const DriverAllocations drivers;
    if (!m.sdl_events) {
        m.sdl_events = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) == 0;
        if (!m.sdl_events) m.error = std::string("no input events: ") + SDL_GetError();
    }
    if (m.audio_device && !m.sdl_audio) m.sdl_audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (m.sdl_audio && !m.audio_dev) {
        SDL_AudioSpec want{};
        want.freq = mix_rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.userdata = &m;
        want.callback = [](void* user, Uint8* stream, int len) {
            auto* self = static_cast<Impl*>(user);
            self->mixer->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
        };
        m.mixer = std::make_unique<Mixer>(true);
        SDL_AudioSpec have{};
        m.audio_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m.audio_dev) SDL_PauseAudioDevice(m.audio_dev, 0);
    }
    if (!m.audio_dev) m.mixer = std::make_unique<Mixer>(false);  // silent; mix() pulls
    m.input.set_picture(640, 480);
    m.open_first_joystick();
    return true;
}

const std::string& Platform::error() const { return im_->error; }

void Platform::set_title(const std::string& title) {
    im_->title = title;
    if (im_->window) SDL_SetWindowTitle(im_->window, title.c_str());
}

bool Platform::ask_ok_cancel(const std::string& text) {
    Impl& m = *im_;
    if (m.answer_injected || m.opt.mode == GraphicsMode::offscreen) return m.answer_ok;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = m.window;
    box.title = m.title.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int id = -1;
    const DriverAllocations drivers;
    // No box can be shown (no display, no X core fonts): take OK; without a
    // display opening the window then fails with a message of its own.
    if (SDL_ShowMessageBox(&box, &id) != 0) {
        std::fprintf(stderr, "zantiple: no message box: %s, running in a window\n", SDL_GetError());
        return true;
    }
    return id == 1;  // closing the box (-1) is Cancel
}

void Platform::show_error(const std::string& text) {
    Impl& m = *im_;
    if (m.opt.mode == GraphicsMode::offscreen) return;
    const DriverAllocations drivers;
    // Fails at once where no box can be shown; standard error has the message anyway.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, m.title.c_str(), text.c_str(), m.window);
}

// A window or full screen only shows the picture: a window through its own
// framebuffer, full screen through one texture the size of the picture,
// filled and copied once a frame.
bool Platform::Impl::open_screen(GraphicsMode m, int w, int h) {
    const DriverAllocations drivers;
    if (!sdl_video) sdl_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!sdl_video) return false;
    if (unseen_video_driver()) {
        SDL_SetError("no display (only SDL's %s video driver)", SDL_GetCurrentVideoDriver());
        return false;
    }
    const bool full = m == GraphicsMode::fullscreen;
    // Full screen is made the display's size at its corner: without a window
    // manager nothing else would move or grow it there.
    SDL_Rect at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), w, h};
    if (full && SDL_GetDisplayBounds(0, &at) != 0) at = {0, 0, w, h};
    window = SDL_CreateWindow(title.c_str(), at.x, at.y, at.w, at.h,
                              (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | SDL_WINDOW_SHOWN);
    if (!window) return false;
    // A window shows the picture at its own size: the changed parts go
    // straight into the window's shared-memory framebuffer for a few
    // percent of a core, where a GL context costs a quarter of one when Mesa
    // rasterises on the processor (no graphics card). Full screen scales the
    // picture, which a graphics card does for free, so it keeps GL unless
    // GL too runs on the processor. SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION still choose.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool any_renderer = !(asked && *asked) || SDL_strcmp(asked, "software") == 0;
    if (!full && any_renderer && open_framebuffer(w, h)) return true;
    renderer = SDL_CreateRenderer(window, -1, full ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (renderer && full && !(asked && *asked) && gl_on_processor(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return false;
    if (full) SDL_RenderSetLogicalSize(renderer, w, h);  // letterboxed, pointer in picture pixels
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!screen) return false;
    last_shown.assign(static_cast<size_t>(w) * h, 0u);
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(screen, SDL_ScaleModeNearest);
    // The clock paces every frame; waiting for the blank as well only fits a
    // display that refreshes a whole number of times a frame. SDL's software
    // renderer has no blank to wait for and would only add a sleep of its own.
    SDL_DisplayMode dm{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_RendererInfo info{};
    if (SDL_GetCurrentDisplayMode(display, &dm) == 0 && vsync_fits(dm.refresh_rate, 60) &&
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        SDL_RenderSetVSync(renderer, 1);
    return true;
}

bool Platform::open_graphics(GraphicsMode mode, int w, int h) {
    Impl& m = *im_;
    m.close_graphics();
    m.error.clear();
    if (w <= 0 || h <= 0) {
        m.error = "cannot open graphics: bad size";
        return false;
    }
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    const bool ok = m.surface && (mode == GraphicsMode::offscreen || m.open_screen(mode, w, h));
    if (!ok) {
        m.error = std::string("cannot open graphics: ") + SDL_GetError();
        m.close_graphics();
        return false;
    }
    m.mode = mode;
    m.gw = w;
    m.gh = h;
    m.changed.assign(static_cast<size_t>(change_bands(h)), {});
    m.input.set_picture(w, h);
    m.pacer.reset();
    m.pump();
    return true;
}

int Platform::graphics_width() const { return im_->gw; }
int Platform::graphics_height() const { return im_->gh; }

void Platform::set_clear_color(int r, int g, int b) {
    im_->clear_rgb[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    im_->clear_rgb[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    im_->clear_rgb[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

void Platform::clear() {
    Impl& m = *im_;
    if (!m.surface) return;
    m.queue.clear((uint32_t{m.clear_rgb[0]} << 16) | (uint32_t{m.clear_rgb[1]} << 8) | m.clear_rgb[2]);
}

// The window's framebuffer, when it holds pixels as the picture does; the
// software renderer would only copy the picture into it once more.
bool Platform::Impl::open_framebuffer(int w, int h) {
    SDL_Surface* fb = SDL_GetWindowSurface(window);
    if (!fb || fb->w != w || fb->h != h || fb->format->format != surface->format->format) return false;
    shown = fb;
    sent.assign(static_cast<size_t>(change_bands(h)), {});
    return true;
}

// The picture drawn, and what changed in it since `to` took it copied into
// `to` (w x h pixels, pitch in pixels), with its boxes in `changed`; all of
// it when what is shown is not known to be the picture. Returns the count
// of boxes. Each band of rows is compared as soon as it is drawn, by the
// thread that drew it, while its rows are still in that core's cache.
int Platform::Impl::take_changes(uint32_t* to, int to_pitch) {
    const auto* from = static_cast<const uint32_t*>(surface->pixels);
    const int from_pitch = surface->pitch / 4;
    if (!show_all) {
        queue.flush(target(), [&](int row0, int row1) {
            copy_changed_rows(from, from_pitch, to, to_pitch, gw, row0, row1, changed.data());
        });
        return gather_boxes(changed.data(), static_cast<int>(changed.size()));
    }
    drawn();
    for (int y = 0; y < gh; ++y)
        std::memcpy(to + static_cast<size_t>(y) * to_pitch, from + static_cast<size_t>(y) * from_pitch,
                    static_cast<size_t>(gw) * sizeof(uint32_t));
    changed[0] = {0, 0, gw, gh};
    show_all = false;
    return 1;
}

// Most of a frame's picture is the one before: comparing costs a fraction of
// sending, and the X server then copies a few boxes, not the whole window.
// The changes go into the framebuffer before the wait, so that at the
// deadline only the sending is left.
void Platform::Impl::show_changes() {
    SDL_Surface* fb = SDL_GetWindowSurface(window);
    if (fb != shown) show_all = true;  // the window made itself a new one
    shown = fb;
    if (!fb || fb->w != gw || fb->h != gh) {
        drawn();
        return pacer.wait();
    }
    const int n = take_changes(static_cast<uint32_t*>(fb->pixels), fb->pitch / 4);
    for (int i = 0; i < n; ++i) sent[i] = {changed[i].x, changed[i].y, changed[i].w, changed[i].h};
    pacer.wait();
    if (n > 0) SDL_UpdateWindowSurfaceRects(window, sent.data(), n);
}

// The picture goes up and is copied into the window before the wait, so
// that at the deadline only the present is left.
void Platform::flip() {
    Impl& m = *im_;
    if (m.shown) return m.show_changes();
    if (!m.renderer || !m.screen) {
        m.drawn();
        return;
    }
    // Only what changed goes up, and an unchanged picture not at all: a
    // renderer's upload and present cost a third of a core when GL runs on
    // the processor.
    const int n = m.take_changes(m.last_shown.data(), m.gw);
    if (n == 0) return m.pacer.wait();
    const auto* px = static_cast<const uint32_t*>(m.surface->pixels);
    const int pitch = m.surface->pitch / 4;
    for (int i = 0; i < n; ++i) {
        const ChangedBox& b = m.changed[i];
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_UpdateTexture(m.screen, &r, px + static_cast<size_t>(b.y) * pitch + b.x, m.surface->pitch);
    }
    if (m.mode == GraphicsMode::fullscreen) {
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
        SDL_RenderClear(m.renderer);  // the bars beside the picture
    }
    SDL_RenderCopy(m.renderer, m.screen, nullptr, nullptr);
    // The game's speeds are made for 60 frames a second, whatever the display.
    m.pacer.wait();
    SDL_RenderPresent(m.renderer);
}

// ---- window functions

Rect Platform::desktop_rect() const {
    const Impl& m = *im_;
    if (!m.sdl_video) return {};
    const int display = m.window ? std::max(SDL_GetWindowDisplayIndex(m.window), 0) : 0;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(display, &r) != 0) return {};
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

namespace {
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// No window manager (or the offscreen driver): no borders.
Borders borders_of(SDL_Window* win) {
    Borders b;
    if (SDL_GetWindowBordersSize(win, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    return b;
}
}  // namespace

Rect Platform::window_rect() const {
    const Impl& m = *im_;
    if (!m.window) return {0, 0, m.gw, m.gh};
    int x, y, w, h;
    SDL_GetWindowPosition(m.window, &x, &y);
    SDL_GetWindowSize(m.window, &w, &h);
    const Borders b = borders_of(m.window);
    return {x - b.left, y - b.top, x + w + b.right, y + h + b.bottom};
}

void Platform::move_window(int x, int y) {
    Impl& m = *im_;
    if (!m.window || m.mode != GraphicsMode::window) return;
    const Borders b = borders_of(m.window);
    SDL_SetWindowPosition(m.window, x + b.left, y + b.top);  // SDL places the client area
}

void Platform::set_window_icon(const Picture& pic) {
    Impl& m = *im_;
    if (!m.window || pic.empty()) return;
    std::vector<uint32_t> argb = icon_argb(pic);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), pic.w, pic.h, 32, pic.w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(m.window, s);
    SDL_FreeSurface(s);
}

// ---- time and chance

Rng& Platform::rng() { return im_->rng; }

uint32_t Platform::millis() const {
    const Impl& m = *im_;
    if (!m.real_clock) return m.fake_ms;
    // Counted from the clock's own epoch (boot), so a seed taken at start-up
    // differs from run to run.
    const auto d = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Platform::sleep_ms(uint32_t ms) {
    if (!im_->real_clock) {
        im_->fake_ms += ms;
        return;
    }
    SDL_Delay(ms);
}

}  // namespace zp
