// The game's whole view of its machine: graphics, images, drawing state, font,
// pixel-exact overlap, input, audio, files, clock, random numbers and the
// window. No SDL type leaks through this header; the game never includes SDL.
// What only a run driven from outside asks (injected input, pulled sound, the
// picture read back, a fake clock) is in scripted.hpp; what only tests ask,
// in test_hooks.hpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

// ---- numbers -------------------------------------------------------------

// Exact at every multiple of 90 degrees, whatever the number of whole turns.
double sin_deg(double deg);
double cos_deg(double deg);

// Fixed initial state, the same sequence with every compiler and library.
class Rng {
public:
    Rng();
    void seed(uint32_t s);
    // Uniform from the smaller bound (inclusive) to the larger (exclusive).
    double rnd(double a, double b);
    uint64_t next_u64();

private:
    uint64_t s_[2];
};

// ---- basic records ---------------------------------------------------------

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Decoded RGB picture, 0xRRGGBB per pixel, row by row.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool alpha = false;  // px hold 0xAARRGGBB (only the window icon asks for it)
    bool empty() const { return w <= 0 || h <= 0; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// A PNG decoded to RGB (alpha, if any, is dropped: pure black is our transparency),
// or with keep_alpha to 0xAARRGGBB. An undecodable or empty input gives an empty picture.
Picture decode_png(std::span<const uint8_t> bytes, bool keep_alpha = false);
// The picture as opaque-or-clear ARGB for a window icon: its own alpha where
// it has one, else every pixel but pure black opaque.
std::vector<uint32_t> icon_argb(const Picture& pic);
bool write_png(const std::string& path, const Picture& pic);

using ImageId = int;  // index into the platform's image table; -1 = none
using FontId = int;

// Blend modes as the game numbers them.
enum : int { blend_mask = 1, blend_solid = 2, blend_alpha = 3, blend_additive = 4 };

// Input codes the game reads.
enum : int { key_enter = 13, key_escape = 27, key_space = 32 };
enum : int { mouse_left = 1, mouse_right = 2 };

// An audio channel handle: a slot and a generation, so a stale handle never
// touches a newer sound. The default handle names no channel (every call on
// it is a harmless no-op).
struct Channel {
    int slot = -1;
    uint32_t gen = 0;
};

struct PcmSound;                              // decoded effect, shared with the mixer
using Sound = std::shared_ptr<const PcmSound>;  // null = silent

// A readable or writable byte stream over an embedded block or a file.
class Stream {
public:
    virtual ~Stream() = default;
    // Up to n bytes; returns how many were read (0 at the end).
    virtual size_t read(uint8_t* dst, size_t n) = 0;
    virtual bool write(const uint8_t* src, size_t n) = 0;
};

// Bytes in memory: reads from `pos` on, writes append (building a file to save).
class BufferStream : public Stream {
public:
    BufferStream() = default;
    explicit BufferStream(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    size_t read(uint8_t* dst, size_t n) override;
    bool write(const uint8_t* src, size_t n) override;

    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

// 32-bit little-endian. A read at the end yields 0; a value cut short keeps
// the bytes present as its low bytes.
int32_t read_i32(Stream& s);
bool write_i32(Stream& s, int32_t v);

enum class GraphicsMode { offscreen, window, fullscreen };

struct PlatformOptions {
    GraphicsMode mode = GraphicsMode::offscreen;
};

// ---- the platform ------------------------------------------------------------

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // -- life
    // Initialise SDL's subsystems (video only when a window/full screen is
    // asked later). Returns false with a message in error() on failure.
    bool init(const PlatformOptions& opt);
    const std::string& error() const;
    void set_title(const std::string& title);
    // OK/Cancel, information icon, captioned with the title. True = OK
    // (Return); Escape or closing the box is Cancel. With no display it
    // answers OK at once. Offscreen, or once an answer has been injected
    // (scripted.hpp), the injected answer (default OK) without showing anything.
    bool ask_ok_cancel(const std::string& text);
    // An error box, where one can be shown (nothing offscreen).
    void show_error(const std::string& text);

    // -- graphics
    // A 640x480 picture, drawn by our own code in every mode, and shown in
    // a window or desktop full screen (letterboxed), or only kept
    // (offscreen). False on failure (see error()).
    bool open_graphics(GraphicsMode mode, int w, int h);
    int graphics_width() const;
    int graphics_height() const;
    void set_clear_color(int r, int g, int b);
    void clear();
    // Shows the frame at its deadline, 60 frames a second by the clock (in
    // every mode but offscreen, where it does nothing).
    void flip();

    // -- images
    ImageId create_image(int frame_w, int frame_h, int frames, bool centred_handle);
    // One frame the size of the picture; a picture that fails to decode gives
    // an image of no frames, which draws nothing.
    ImageId load_image(std::span<const uint8_t> png);
    // Copies the rectangle at (sx, sy) of pic into a frame; pure black becomes
    // transparent for drawing and for overlap tests. Parts outside pic are black.
    void set_frame(ImageId img, int frame, const Picture& pic, int sx, int sy);
    void centre_handle(ImageId img);
    int frame_count(ImageId img) const;
    int frame_width(ImageId img) const;
    int frame_height(ImageId img) const;

    // -- drawing state (global, lasts until changed)
    void set_color(int r, int g, int b);
    void set_blend(int mode);
    void set_alpha(float a);
    void set_rotation_scale(float rot_deg, float sx, float sy);
    float scale_x() const;
    float scale_y() const;

    // Frame drawn with its handle at (x, y) under the drawing state. A frame
    // number outside the image draws nothing.
    void draw_image(ImageId img, float x, float y, int frame);
    void fill_rect(float x, float y, float w, float h);

    // -- font (FreeType, anti-aliased, filtered when scaled)
    FontId load_font(std::span<const uint8_t> ttf, int pixel_size);
    void set_font(FontId f);
    // Top-left corner of the line at (x, y), under colour, blend, alpha and scale.
    void draw_text(std::string_view text, float x, float y);
    int text_width(std::string_view text) const;   // sum of advances at scale 1
    int line_height() const;

    // -- collision: frames of two images at integer points, under the current
    // rotation and scale for both; pure black never counts.
    bool images_overlap(ImageId a, int frame_a, int ax, int ay,
                        ImageId b, int frame_b, int bx, int by) const;

    // -- input (every query first processes pending window events)
    int key_hits(int key);             // taken: returns the count and clears it
    int mouse_hits(int button);
    int joy_hits(int button);
    float joy_x();                     // -1.0 .. +1.0, exactly +-1.0 at full deflection
    float joy_y();
    int mouse_x();
    int mouse_y();
    void move_mouse(int x, int y);     // kept inside the picture
    void flush_keys();
    void flush_mouse();
    bool close_requested();            // taken like a hit
    bool suspended();
    // Blocks until an event arrives (no spinning); used while suspended.
    // Offscreen it returns at once (input comes by injection, scripted.hpp).
    void wait_event();
    void hide_pointer();
    int joystick_count();

    // -- audio (a mixer of our own; works with or without a device)
    // Effects decoded once; a missing or broken file gives a silent sound.
    Sound load_sound(const std::string& path);
    Channel alloc_channel();                         // a fresh channel, nothing on it
    Channel play(const Sound& snd, bool paused);     // a new channel each time
    // Tunes are streamed from their file, looped, so starting never stalls.
    Channel stream(const std::string& path, bool loop, bool paused);
    void channel_volume(Channel ch, float v);
    void channel_pause(Channel ch);
    void channel_resume(Channel ch);
    void channel_stop(Channel ch);
    bool channel_playing(Channel ch);

    // -- files
    void register_embedded(std::string key, std::span<const uint8_t> data);
    std::span<const uint8_t> embedded(std::string_view key) const;  // empty if missing
    std::unique_ptr<Stream> open_embedded(std::string_view key) const;
    // Relative game paths ("data\process.ogg") resolved in the program's folder.
    std::string resolve(std::string_view game_path) const;
    bool is_regular_file(const std::string& path) const;
    std::unique_ptr<Stream> open_read(const std::string& path) const;   // null on failure
    // Writes a temporary file beside the target and renames it over (through
    // a link, over the file it names), keeping an old file's mode; refuses an
    // old file that may not be written. False with a reason on failure,
    // leaving any old file as it was.
    bool save_atomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& why) const;

    // -- time and chance
    Rng& rng();
    uint32_t millis() const;
    void sleep_ms(uint32_t ms);

    // -- window
    Rect desktop_rect() const;
    Rect window_rect() const;         // outer rectangle, borders included
    void move_window(int x, int y);   // outer top-left, size kept
    void set_window_icon(const Picture& pic);

    struct Impl;
    // For the platform's own helpers (scripted, test_hooks, bench_hooks).
    Impl& impl();
    const Impl& impl() const;

private:
    std::unique_ptr<Impl> im_;
};

}  // namespace zp
