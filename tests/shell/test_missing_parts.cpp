// The game with parts of its machine or its folder missing or broken: no
// data folder, cut-off sound files, no audio device, no joystick or one
// pulled out while held, a Boards folder that is missing, read-only or not a
// folder, a board file that is a folder, no display. Each is played through
// the real start-up and screens; the game must go on (or, without a
// display, stop with a message) and lose nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "shell/startup.hpp"
#include "support/test_game.hpp"

extern char** environ;

namespace zp {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// Screen spots: main-menu rows, the board bar, the editor's bar, panels.
constexpr int menu_x = 320;
constexpr int menu_row(int i) { return 168 + 40 * i; }
constexpr int bar_y = 25;
constexpr int bar_start_x = 435;   // "start", or "edit" in the editor
constexpr int editor_file_x = 130, editor_save_x = 310;

// Input and passes on a Game, whatever platform it runs on.
struct driver {
    Game& g;
    std::vector<float> sound = std::vector<float>(2 * 735);
    float loudest = 0.0f;

    void pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            run_frame(g);
            mix(g.pf, sound.data(), 735);  // a frame's worth; no-op with a device
            for (float s : sound) loudest = std::max(loudest, std::fabs(s));
        }
    }
    void click(int x, int y, int button = mouse_left) {
        inject_mouse_move(g.pf, x, y);
        inject_mouse_button(g.pf, button);
        pass();
    }
    void press(int key) {
        inject_key(g.pf, key);
        pass();
    }
    template <class F>
    bool pass_until(F done, int bound) {
        for (int i = 0; i < bound && !done(); ++i) pass();
        return done();
    }

    // Board 1 from the board selection, then passes until one whole turn,
    // hazards included, has run: every player programs one card and runs.
    bool play_a_turn() {
        click(menu_x, menu_row(0));
        click(bar_start_x, bar_y);
        if (g.game_state != state_game) return false;
        const int hazard_turn = g.hazard_turn;
        for (int i = 0; i < 6000 && g.hazard_turn == hazard_turn; ++i) {
            if (g.game_state == state_game && g.play_phase == phase_program) {
                const int x = g.turn_player == 1 ? 600 : 40;
                click(x, 10 + 18);  // the first card
                click(x, 400);      // run
            } else {
                pass();
            }
        }
        return g.hazard_turn != hazard_turn;
    }

    // From a game to the main menu by the pause menu.
    void quit_game() {
        press(key_space);
        click(menu_x, menu_row(6));
    }

    // The editor on custom board 1, plotting, with Space blanking one cell.
    bool edit_a_cell(int cell) {
        click(menu_x, menu_row(1));
        click(bar_start_x, bar_y);
        if (g.game_state != state_editor || g.editor_mode != edit_plot) return false;
        inject_mouse_move(g.pf, 113 + 46 * (cell % 10), 33 + 46 * (cell / 10));
        press(key_space);
        return g.board_cells[cell].tile1 == tile_void;
    }

    void save() {
        click(editor_file_x, bar_y);
        click(editor_save_x, bar_y);
        pass();  // the save is made in the pass after the click
    }
};

// The real start-up in a program folder of its own, the logo skipped.
std::unique_ptr<test::TestGame> started(const std::string& root) {
    auto tg = test::make_headless({test::media::none, 0, root});
    tg->press(key_escape);
    if (!tg->start() || tg->game().game_state != state_menu) return nullptr;
    return tg;
}

bytes file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, const bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Kills the test if a case never ends (a tune that cannot loop, a wait for
// a device): a hang must fail, not stall the whole run.
struct watchdog {
    explicit watchdog(unsigned seconds) { alarm(seconds); }
    ~watchdog() { alarm(0); }
};

// ---- no data folder

TEST(missing_parts_test, without_a_data_folder_every_screen_runs_silently) {
    test::TempDir root;  // no data in it
    root.make_dir("Boards");
    auto tg = started(root.path());
    ASSERT_TRUE(tg);
    driver d{tg->game()};
    Game& g = d.g;

    ASSERT_TRUE(d.play_a_turn());
    d.quit_game();
    EXPECT_EQ(g.game_state, state_menu);
    ASSERT_TRUE(d.edit_a_cell(45));
    d.save();
    EXPECT_EQ(file_bytes(root.path() + "/Boards/board1.dat").size(), 800u);
    d.press(key_escape);
    d.press(key_escape);
    EXPECT_EQ(g.quit_requested, 1);
    EXPECT_EQ(d.loudest, 0.0f);
    EXPECT_FALSE(g.pf.channel_playing(g.music_channel));
    EXPECT_EQ(end_game(g), 0);
}

// ---- sound files cut short

struct cut {
    const char* name;
    long bytes;  // -1: half of each file
};
void PrintTo(const cut& c, std::ostream* os) { *os << c.name; }

class cut_sounds_test : public ::testing::TestWithParam<cut> {};

TEST_P(cut_sounds_test, play_what_they_hold_and_the_game_goes_on) {
    const watchdog dog(240);
    test::TempDir root;
    root.copy_data();
    root.make_dir("Boards");
    for (const auto& e : fs::directory_iterator(fs::path(root.path()) / "data")) {
        if (e.path().extension() != ".ogg") continue;
        const auto size = static_cast<long>(fs::file_size(e.path()));
        fs::resize_file(e.path(), static_cast<uintmax_t>(GetParam().bytes < 0 ? size / 2 : std::min(size, GetParam().bytes)));
    }
    auto tg = started(root.path());
    ASSERT_TRUE(tg);
    driver d{tg->game()};
    ASSERT_TRUE(d.play_a_turn());
    d.quit_game();
    d.pass(1200);  // the title tune, looped over and over for 20 seconds
    EXPECT_EQ(d.g.game_state, state_menu);
    if (GetParam().bytes < 0) {
        EXPECT_GT(d.loudest, 0.0f);  // half a file still sounds
    }
}

INSTANTIATE_TEST_SUITE_P(ogg, cut_sounds_test,
                         ::testing::Values(cut{"empty", 0}, cut{"in_the_capture_pattern", 3},
                                           cut{"in_the_first_header", 40}, cut{"after_the_first_page", 400},
                                           cut{"in_the_codebooks", 3000}, cut{"half", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- no audio device

struct audio_driver {
    const char* name;
    bool device;
};
void PrintTo(const audio_driver& a, std::ostream* os) { *os << a.name; }

class audio_devices_test : public ::testing::TestWithParam<audio_driver> {};

// SDL reads its audio driver from the environment when audio starts.
struct audio_driver_env {
    explicit audio_driver_env(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~audio_driver_env() { setenv("SDL_AUDIODRIVER", saved.c_str(), 1); }
    std::string saved = "dummy";
};

TEST_P(audio_devices_test, the_game_runs_with_or_without_one) {
    const watchdog dog(240);
    const audio_driver_env env(GetParam().name);
    {
        Platform pf;
        PlatformOptions o;
        o.mode = GraphicsMode::offscreen;
        use_fake_clock(pf, 0);
        set_program_dir(pf, ZP_SOURCE_DIR);
        ASSERT_TRUE(init_platform(pf, o));
        EXPECT_EQ(has_audio_device(pf), GetParam().device);
        Game g(pf);
        inject_key(pf, key_escape);
        ASSERT_TRUE(start_game(g, GraphicsMode::offscreen));
        driver d{g};
        ASSERT_TRUE(d.play_a_turn());
        d.quit_game();
        d.press(key_escape);
        EXPECT_EQ(g.quit_requested, 1);
        EXPECT_EQ(end_game(g), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(sdl, audio_devices_test,
                         ::testing::Values(audio_driver{"dummy", true}, audio_driver{"no_such_driver", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- joysticks

TEST(missing_parts_test, without_a_joystick_and_after_one_is_pulled_out_while_held) {
    test::TempDir root;
    auto tg = started(root.path());
    ASSERT_TRUE(tg);
    Platform& pf = tg->pf();
    driver d{tg->game()};
    if (pf.joystick_count() != 0) GTEST_SKIP() << "a joystick is plugged in here";
    EXPECT_EQ(pf.joy_x(), 0.0f);
    EXPECT_EQ(pf.joy_y(), 0.0f);
    d.pass(5);
    EXPECT_EQ(pf.mouse_x(), 310);  // nothing drifts the pointer

    if (!attach_virtual_joystick(pf)) GTEST_SKIP() << "SDL offers no virtual joystick here";
    ASSERT_EQ(pf.joystick_count(), 1);
    virtual_joystick_axis(pf, 0, -32768);  // held full left
    d.pass(10);
    EXPECT_EQ(pf.mouse_x(), 310 - 40);

    // Into a game, the stick held down and right, then pulled out.
    d.click(menu_x, menu_row(0));
    d.click(bar_start_x, bar_y);
    ASSERT_TRUE(d.pass_until([&] { return d.g.play_phase == phase_program; }, 10));
    virtual_joystick_axis(pf, 0, 32767);
    virtual_joystick_axis(pf, 1, 32767);
    d.pass(5);
    const int x = pf.mouse_x(), y = pf.mouse_y();
    detach_virtual_joystick(pf);
    EXPECT_EQ(pf.joystick_count(), 0);
    EXPECT_EQ(pf.joy_x(), 0.0f);
    EXPECT_EQ(pf.joy_y(), 0.0f);
    d.pass(10);
    EXPECT_EQ(pf.mouse_x(), x);
    EXPECT_EQ(pf.mouse_y(), y);

    // The mouse still plays, and a stick plugged in again works again.
    d.click(40, 28);
    d.click(40, 400);
    EXPECT_EQ(d.g.play_phase, phase_execute);
    ASSERT_TRUE(attach_virtual_joystick(pf));
    virtual_joystick_axis(pf, 1, -32768);
    const int y_again = pf.mouse_y();
    d.pass(3);
    EXPECT_EQ(pf.mouse_y(), y_again - 12);
}

// ---- saves that cannot be made

// How the Boards folder is spoilt, and what must be found there afterwards.
struct spoilt_boards {
    const char* name;
    std::function<void(const fs::path& boards)> spoil;
    std::function<std::string(const fs::path& boards)> unharmed;  // empty: as it was
    bool as_user = false;  // refused by permissions, which root passes over
};
void PrintTo(const spoilt_boards& b, std::ostream* os) { *os << b.name; }

const bytes old_board = [] {
    bytes b(800, 0);
    for (size_t i = 0; i < b.size(); i += 4) b[i] = static_cast<uint8_t>(i % 90);
    return b;
}();

// Everything else in Boards but `keep` is a temporary file left behind.
std::string nothing_else(const fs::path& boards, const fs::path& keep) {
    for (const auto& e : fs::directory_iterator(boards)) {
        if (e.path() != keep) return "left behind: " + e.path().filename().string();
    }
    return {};
}

fs::perms mode_of(const fs::path& p) { return fs::symlink_status(p).permissions(); }

// The old board's bytes and mode at `file`, and nothing beside it in Boards.
std::string old_board_kept(const fs::path& boards, const fs::path& file, fs::perms mode) {
    if (file_bytes(file) != old_board) return "the old board changed";
    if (mode_of(file) != mode) return "the old board's mode changed";
    return nothing_else(boards, boards / "board1.dat");
}

// Boards/board1.dat a link to `target` (outside Boards), which holds the old
// board when `mode` is given.
void link_board(const fs::path& boards, const fs::path& target, std::optional<fs::perms> mode) {
    fs::create_directories(boards);
    fs::create_directories(target.parent_path());
    if (mode) {
        write_file(target, old_board);
        fs::permissions(target, *mode);
    }
    fs::create_symlink(target, boards / "board1.dat");
}

std::string still_a_link(const fs::path& boards, const fs::path& target) {
    if (!fs::is_symlink(boards / "board1.dat")) return "the link was replaced";
    if (fs::read_symlink(boards / "board1.dat") != target) return "the link points elsewhere";
    return {};
}

constexpr fs::perms read_only_file = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

const spoilt_boards spoilt_cases[] = {
    {"no_boards_folder", [](const fs::path&) {},
     [](const fs::path& b) { return fs::exists(b) ? std::string("a Boards folder was made") : std::string(); }},
    {"a_file_named_boards", [](const fs::path& b) { write_file(b, {7, 7, 7}); },
     [](const fs::path& b) { return file_bytes(b) == bytes{7, 7, 7} ? std::string() : std::string("the file changed"); }},
    {"a_folder_in_place_of_the_board_file",
     [](const fs::path& b) {
         fs::create_directories(b / "board1.dat");
         write_file(b / "board1.dat" / "inside", {1, 2});
     },
     [](const fs::path& b) {
         if (!fs::is_directory(b / "board1.dat")) return std::string("the folder is gone");
         if (file_bytes(b / "board1.dat" / "inside") != bytes{1, 2}) return std::string("its content changed");
         return nothing_else(b, b / "board1.dat");
     }},
    {"a_read_only_boards_folder",
     [](const fs::path& b) {
         fs::create_directories(b);
         write_file(b / "board1.dat", old_board);
         chmod(b.c_str(), 0555);
     },
     [](const fs::path& b) {
         if (file_bytes(b / "board1.dat") != old_board) return std::string("the old board changed");
         return nothing_else(b, b / "board1.dat");
     },
     true},
    {"a_write_protected_board_file",
     [](const fs::path& b) {
         fs::create_directories(b);
         write_file(b / "board1.dat", old_board);
         fs::permissions(b / "board1.dat", read_only_file);
     },
     [](const fs::path& b) { return old_board_kept(b, b / "board1.dat", read_only_file); },
     true},
    {"a_link_to_a_write_protected_board_file",
     [](const fs::path& b) { link_board(b, b.parent_path() / "elsewhere" / "real.dat", read_only_file); },
     [](const fs::path& b) {
         const fs::path target = b.parent_path() / "elsewhere" / "real.dat";
         const std::string link = still_a_link(b, target);
         return link.empty() ? old_board_kept(b, target, read_only_file) : link;
     },
     true},
    {"a_link_to_nowhere",
     [](const fs::path& b) { link_board(b, b.parent_path() / "elsewhere" / "gone.dat", std::nullopt); },
     [](const fs::path& b) {
         const fs::path target = b.parent_path() / "elsewhere" / "gone.dat";
         const std::string link = still_a_link(b, target);
         if (!link.empty()) return link;
         if (fs::exists(fs::symlink_status(target))) return std::string("the link's target was made");
         return nothing_else(b, b / "board1.dat");
     }},
};

// The editor's save refused: the refusal sound, the board kept in the
// editor, the game going on. Returns what went wrong, if anything.
std::string save_is_refused(const std::string& root, const spoilt_boards& c) {
    auto tg = started(root);
    if (!tg) return "start-up failed";
    driver d{tg->game()};
    Game& g = d.g;
    if (!d.edit_a_cell(45)) return "no cell could be plotted";
    d.click(editor_file_x, bar_y);
    d.click(editor_save_x, bar_y);
    const std::vector<const PcmSound*> heard = tg->step_heard();
    if (std::find(heard.begin(), heard.end(), g.snd_bdinvalid.get()) == heard.end() || !g.snd_bdinvalid) {
        return "no refusal sound";
    }
    if (g.board_cells[45].tile1 != tile_void) return "the board in the editor was lost";
    d.pass(30);
    if (g.game_state != state_editor || g.editor_mode != edit_plot) return "the editor did not go on";
    d.press(key_escape);
    if (g.game_state != state_menu) return "the editor could not be left";
    return c.unharmed(fs::path(root) / "Boards");
}

class unwritable_boards_test : public ::testing::TestWithParam<spoilt_boards> {};

// Each save in a process of its own: when the tests run as root, the cases
// refused by permissions give up root's rights there (root may write
// anywhere), in a folder handed to that user with its modes kept.
TEST_P(unwritable_boards_test, a_save_is_refused_and_damages_nothing) {
    test::TempDir dir;
    dir.copy_data();
    const fs::path boards = fs::path(dir.path()) / "Boards";
    GetParam().spoil(boards);
    const bool as_nobody = GetParam().as_user && geteuid() == 0;
    if (as_nobody) {
        ASSERT_EQ(lchown(dir.path().c_str(), 65534, 65534), 0);
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0);
    }
    EXPECT_EXIT(
        {
            if (as_nobody) {
                if (setgid(65534) != 0 || setuid(65534) != 0) std::exit(3);
                prctl(PR_SET_DUMPABLE, 1);  // the leak checker must still see its own process
            }
            const std::string fault = save_is_refused(dir.path(), GetParam());
            if (!fault.empty()) std::fprintf(stderr, "FAULT: %s\n", fault.c_str());
            std::exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "zantiple: cannot save board 1 to [^\n]*board1.dat: [^\n]+\n");
    chmod(boards.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(boards, unwritable_boards_test, ::testing::ValuesIn(spoilt_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A save through a link writes the file it names: the link stays, the file
// keeps its mode.
TEST(missing_parts_test, a_save_through_a_link_writes_the_file_it_points_to) {
    test::TempDir root;
    root.copy_data();
    const fs::path boards = fs::path(root.path()) / "Boards";
    const fs::path target = fs::path(root.path()) / "elsewhere" / "real.dat";
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    link_board(boards, target, mode);
    auto tg = started(root.path());
    ASSERT_TRUE(tg);
    driver d{tg->game()};
    ASSERT_TRUE(d.edit_a_cell(46));
    d.save();
    EXPECT_EQ(still_a_link(boards, target), "");
    const bytes saved = file_bytes(target);
    ASSERT_EQ(saved.size(), 800u);
    ASSERT_NE(old_board[8 * 46], tile_void);
    EXPECT_EQ(saved[8 * 46], tile_void);
    EXPECT_EQ(mode_of(target), mode);
}

// The program folder named relative to the current folder: the tunes and
// effects sound, a custom board loads as its file holds it, a save lands.
// As the replay recipe has it: `--root scratch` from the folder above.
struct current_folder {
    explicit current_folder(const fs::path& p) : old(fs::current_path()) { fs::current_path(p); }
    ~current_folder() { fs::current_path(old); }
    fs::path old;
};

TEST(missing_parts_test, a_relative_program_folder_loads_plays_and_saves) {
    test::TempDir above;
    const fs::path dir = above.make_dir("scratch");
    fs::copy(fs::path(ZP_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
    fs::create_directories(dir / "Boards");
    const fs::path standard = fs::path(ZP_SOURCE_DIR) / "assets/maps/zantiple/board3.dat";
    fs::copy_file(standard, dir / "Boards" / "board1.dat");
    const current_folder here(above.path());
    auto tg = started("scratch");
    ASSERT_TRUE(tg);
    driver d{tg->game()};
    Game& g = d.g;
    EXPECT_TRUE(g.snd_slctboard && g.snd_runproms && g.snd_bdinvalid) << "effects missing";
    EXPECT_TRUE(g.pf.channel_playing(g.music_channel)) << "no title tune";

    d.click(menu_x, menu_row(2));  // Custom
    d.click(menu_x, menu_row(0));
    ASSERT_EQ(g.game_state, state_board_select);
    const bytes file = file_bytes(standard);
    for (size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(g.board_cells[i].tile1, file[8 * i]) << "cell " << i;
        ASSERT_EQ(g.board_cells[i].tile2, file[8 * i + 4]) << "cell " << i;
    }
    ASSERT_TRUE(d.play_a_turn());
    EXPECT_GT(d.loudest, 0.0f);
    d.quit_game();
    ASSERT_TRUE(d.edit_a_cell(45));
    d.save();
    EXPECT_FALSE(g.snd_bdinvalid && !g.recent_sfx.empty() && g.recent_sfx.back() == g.snd_bdinvalid.get())
        << "the save was refused";
    const bytes saved = file_bytes(dir / "Boards" / "board1.dat");
    ASSERT_EQ(saved.size(), 800u);
    EXPECT_EQ(saved[8 * 45], tile_void);
}

// A board file that is a folder loads as a missing board: all floor, which
// the board selection refuses to start.
TEST(missing_parts_test, a_folder_in_place_of_a_board_file_shows_an_empty_board) {
    test::TempDir root;
    fs::create_directories(fs::path(root.path()) / "Boards" / "board1.dat");
    auto tg = started(root.path());
    ASSERT_TRUE(tg);
    driver d{tg->game()};
    d.click(menu_x, menu_row(2));  // Custom
    ASSERT_EQ(d.g.board_kind, 1);
    d.click(menu_x, menu_row(0));
    ASSERT_EQ(d.g.game_state, state_board_select);
    for (const board_tag& c : d.g.board_cells) ASSERT_EQ(c.tile1 * 1000 + c.tile2, tile_floor * 1000);
    d.click(bar_start_x, bar_y);
    EXPECT_EQ(d.g.game_state, state_board_select);
}

// ---- no display

struct run_result {
    int status = -1;  // exit status; -1 when killed or not ended
    std::string err;
    pid_t pid = 0;
};

run_result run_program(const std::vector<std::string>& set, const std::vector<std::string>& unset, int seconds) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end()) env.push_back(v);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    test::TempDir dir;
    const std::string err_path = dir.path() + "/stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = ZP_BINARY_DIR "/zantiple";
    char* argv[] = {program.data(), nullptr};
    run_result r;
    if (posix_spawn(&r.pid, program.c_str(), &files, nullptr, argv, envp.data()) != 0) return r;
    posix_spawn_file_actions_destroy(&files);
    int st = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = true;
    while (waitpid(r.pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &st, 0);
            ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bytes e = file_bytes(err_path);
    r.err.assign(e.begin(), e.end());
    r.status = ended && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class no_display_test : public ::testing::TestWithParam<bool> {};

TEST_P(no_display_test, the_program_says_so_and_exits_with_status_one) {
    std::vector<std::string> set = {"SDL_AUDIODRIVER=dummy"};
    if (GetParam()) set.push_back("SDL_VIDEODRIVER=x11");
    const run_result r = run_program(set, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 60);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zantiple: cannot open the graphics"), std::string::npos) << r.err;
    // The program's own sanitizer reports (a helper SDL forks for message
    // boxes is not ours to judge).
    EXPECT_EQ(r.err.find("==" + std::to_string(r.pid) + "==ERROR"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(sdl, no_display_test, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "x11_named" : "no_driver_named"); });

}  // namespace
}  // namespace zp
