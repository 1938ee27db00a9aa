// Test support: the offscreen platform and a Game prepared on it.
#include "support/test_game.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/scripted.hpp"
#include "shell/media.hpp"
#include "shell/startup.hpp"

namespace zp::test {

namespace fs = std::filesystem;

TestPlatform::TestPlatform(uint32_t clock_ms, const std::string& program_dir) {
    PlatformOptions o;
    o.mode = GraphicsMode::offscreen;
    // The audio, clock and folder hooks are set before init_platform, so that initialisation
    // already runs under them.
    without_audio_device(pf_);
    use_fake_clock(pf_, clock_ms);
    set_program_dir(pf_, program_dir);
    if (!init_platform(pf_, o)) throw std::runtime_error("offscreen platform: " + pf_.error());
}

TestGame::TestGame(media prepare) : TestGame(Options{prepare}) {}

TestGame::TestGame(const Options& opt) : tp_(opt.clock_ms, opt.program_dir), game_(tp_.pf()) {
    // Nothing is opened for media::none: such a test goes through start(), which opens the
    // graphics itself.
    if (opt.prepare == media::none) return;
    if (!pf().open_graphics(GraphicsMode::offscreen, 640, 480)) {
        throw std::runtime_error("offscreen graphics: " + pf().error());
    }
    create_globals(game_);
    // Only media::full reaches load_media; media::blank stops with the globals created.
    if (opt.prepare == media::full && !load_media(game_)) {
        throw std::runtime_error("load_media failed");
    }
}

bool TestGame::start() { return start_game(game_, GraphicsMode::offscreen); }

void TestGame::press(int key, int times) {
    for (int i = 0; i < times; ++i) inject_key(pf(), key);
}

void TestGame::move(int x, int y) { inject_mouse_move(pf(), x, y); }

void TestGame::click(int button, int x, int y) {
    // The pointer is moved first, because the button event carries no position of its own.
    move(x, y);
    inject_mouse_button(pf(), button);
}

void TestGame::joy_axes(float x, float y) { inject_joy_axes(pf(), x, y); }
void TestGame::joy_button(int button) { inject_joy_button(pf(), button); }
void TestGame::close() { inject_close(pf()); }

void TestGame::step(int passes) {
    // Calls run_frame directly and not run_loop, so the number of frames is exact even when a quit
    // has been requested.
    for (int i = 0; i < passes; ++i) run_frame(game_);
}

std::unique_ptr<TestGame> make_headless(const Options& opt) {
    return std::make_unique<TestGame>(opt);
}

// Clears the platform's picture, so pic has to be read back beforehand. Only pixels that draw
// leaves non-black are compared; whatever else pic holds is ignored.
bool shows(Platform& pf, const Picture& pic, const std::function<void()>& draw) {
    pf.clear();
    draw();
    const Picture alone = read_back(pf);
    int drawn = 0;
    for (int y = 0; y < alone.h; ++y) {
        for (int x = 0; x < alone.w; ++x) {
            if (alone.at(x, y) == 0) continue;
            ++drawn;
            if (pic.at(x, y) != alone.at(x, y)) return false;
        }
    }
    // A draw that leaves nothing visible counts as not shown, rather than matching everything.
    return drawn > 0;
}

std::vector<bool> inked_cells(const Picture& pic, int x, int y, int cells,
                              const std::function<bool(int x, int y, uint32_t px)>& is_ink) {
    std::vector<bool> out(static_cast<size_t>(cells), false);
    for (int k = 0; k < cells; ++k) {
        for (int py = y; py < y + 24 && py < pic.h; ++py) {
            // Cells are 18 pixels wide and 24 high: with x = 100, cell 2 covers columns 136 to
            // 153. Parts beyond the right or bottom edge are skipped.
            for (int px = x + 18 * k; px < x + 18 * (k + 1) && px < pic.w; ++px) {
                if (is_ink(px, py, pic.at(px, py))) out[static_cast<size_t>(k)] = true;
            }
        }
    }
    return out;
}

std::vector<bool> cells_of(const std::string& label) {
    std::vector<bool> out;
    for (char c : label) out.push_back(c != ' ');
    // One blank cell is expected after the label, so "a b" gives true, false, true, false and a
    // longer text does not match.
    out.push_back(false);
    return out;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "zantiple-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real folder name only after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which a destructor must not do; a
    // folder that cannot be removed is left behind.
    fs::remove_all(path_, ec);
}

std::string TempDir::make_dir(const std::string& name) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p);
    return p.string();
}

void TempDir::copy_data() const {
    // Without an overwrite option the copy throws when a file is already there, so call this once
    // per folder.
    fs::copy(fs::path(ZP_SOURCE_DIR) / "data", fs::path(path_) / "data",
             fs::copy_options::recursive);
}

Picture sheet_picture(const std::vector<FrameBox>& boxes) {
    Picture pic;
    pic.w = 640;
    pic.h = 480;
    pic.px.assign(static_cast<size_t>(pic.w) * pic.h, 0);
    for (const FrameBox& b : boxes) {
        // Both ends are inclusive, and where boxes overlap the later one wins.
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                const int px = sheet1_x(b.frame) + x;
                const int py = sheet1_y(b.frame) + y;
                pic.px[static_cast<size_t>(py) * pic.w + px] = b.rgb;
            }
        }
    }
    return pic;
}

std::vector<const PcmSound*> TestGame::step_heard() {
    // Emptied first, so the list holds only the sounds of this one pass.
    game_.recent_sfx.clear();
    step();
    return game_.recent_sfx;
}

std::vector<const PcmSound*> TestGame::click_heard(int x, int y) {
    click(mouse_left, x, y);
    return step_heard();
}

}  // namespace zp::test
