// Test support: an offscreen platform with no audio device and a fake clock,
// a Game on it prepared as far as a test needs, input helpers, passes of the
// frame loop, scratch program folders and synthetic sprite sheets.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"

namespace zp::test {

// How far a TestGame is prepared beyond the platform.
enum class media {
    none,   // a bare Game as before start-up; the graphics are not open yet
    blank,  // offscreen graphics, start-up's objects, tables and blank images
    full,   // blank, then load_media: the real font, pictures, frames, effects
};

struct Options {
    media prepare = media::blank;
    uint32_t clock_ms = 0;                     // the fake clock's start (the seed)
    std::string program_dir = ZP_SOURCE_DIR;   // where data\ and Boards\ are looked for
};

// An initialised offscreen platform: no audio device (samples are pulled with
// mix), the fake clock, the embedded files registered. Graphics are not open.
class TestPlatform {
public:
    explicit TestPlatform(uint32_t clock_ms = 0, const std::string& program_dir = ZP_SOURCE_DIR);
    Platform& pf() { return pf_; }
    const Platform& pf() const { return pf_; }

private:
    Platform pf_;
};

class TestGame {
public:
    explicit TestGame(media prepare = media::blank);
    explicit TestGame(const Options& opt);

    Game& game() { return game_; }
    Platform& pf() { return tp_.pf(); }

    // The real start-up from the window question on (logo included), offscreen;
    // only on a TestGame prepared with media::none.
    bool start();

    // Input, read by the next pass (or whatever reads it first).
    void press(int key, int times = 1);
    void move(int x, int y);
    void click(int button, int x, int y);  // move there, then one press
    void joy_axes(float x, float y);
    void joy_button(int button);
    void close();

    // Passes of the frame loop.
    void step(int passes = 1);
    // One pass; the effects it started, oldest first.
    std::vector<const PcmSound*> step_heard();
    // A left click at (x, y), then one pass; the effects that pass started.
    std::vector<const PcmSound*> click_heard(int x, int y);
    // The picture as last drawn.
    Picture picture() const { return read_back(tp_.pf()); }

private:
    TestPlatform tp_;
    Game game_;
};

std::unique_ptr<TestGame> make_headless(const Options& opt = {});

// Whether `pic` holds, pixel for pixel, all that `draw` puts on a cleared
// picture (black there counts as nothing drawn); false when it draws nothing.
// Leaves that drawing in the platform's picture.
bool shows(Platform& pf, const Picture& pic, const std::function<void()>& draw);

// For a line of text with its top left at (x, y) in the display font, whose
// characters advance 18 pixels: which of the first `cells` character cells
// hold a pixel that `is_ink` accepts (given its place and colour).
std::vector<bool> inked_cells(const Picture& pic, int x, int y, int cells,
                              const std::function<bool(int x, int y, uint32_t px)>& is_ink);
// The cells a label should ink, and the blank cell after it.
std::vector<bool> cells_of(const std::string& label);

// A fresh, empty folder removed again with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Makes a sub-folder (for instance "Boards") and returns its path.
    std::string make_dir(const std::string& name) const;
    // Copies the repository's data folder in.
    void copy_data() const;

private:
    std::string path_;
};

// A rectangle, inclusive, in the coordinates of one frame of sprite sheet 1.
struct FrameBox {
    int frame;
    int x0, y0, x1, y1;
    uint32_t rgb = 0x808080;
};

// A 640x480 black picture laid out as sprite sheet 1 with the boxes filled;
// cut it into `sheet` with cut_sheet1 (shell/media.hpp).
Picture sheet_picture(const std::vector<FrameBox>& boxes);
// Top-left corner of frame i on sprite sheet 1.
constexpr int sheet1_x(int i) { return 1 + 47 * (i % 13); }
constexpr int sheet1_y(int i) { return 1 + 47 * (i / 13); }

}  // namespace zp::test
