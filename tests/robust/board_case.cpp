// One board file through the game's screens, driven as a player would: the
// main menu (board kind Custom), the board selection, a game when the board
// is valid, then the editor with its own random plotting and a save.
#include "board_case.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "play/board.hpp"
#include "play/tiles.hpp"
#include "random_player.hpp"
#include "shell/board_select.hpp"
#include "support/test_game.hpp"

namespace zp::robust {

namespace {

namespace fs = std::filesystem;

// Main-menu rows and the board bar's labels.
constexpr int menu_x = 320;
constexpr int row_select = 168, row_editor = 208, row_kind = 248;
constexpr int bar_y = 25;
constexpr int bar_start_x = 435, bar_file_x = 135, bar_save_x = 317;

class board_run {
public:
    board_run(const std::string& root, uint64_t seed)
        : tg_(test::Options{test::media::none, static_cast<uint32_t>(seed), root}),
          g_(tg_.game()),
          player_(g_, seed) {}

    bool start() {
        tg_.press(key_escape);  // the studio logo in its first frame
        return tg_.start() && g_.game_state == state_menu;
    }

    Game& game() { return g_; }

    void click(int x, int y, int passes = 1) {
        tg_.click(mouse_left, x, y);
        tg_.step(passes);
    }

    void show(int passes) {
        for (int i = 0; i < passes; ++i) {
            tg_.move(100 + (i * 37) % 440, 12 + (i * 7) % 28);  // hover along the bar
            tg_.step();
        }
    }

    void play(int passes) {
        player_.stay(true);
        for (int i = 0; i < passes; ++i) {
            player_.play(frame_++);
            tg_.step();
        }
        player_.stay(false);
        tg_.joy_axes(0.0f, 0.0f);
    }

    // A right click ends every editor mode but plotting, and there shows the
    // bar; the one pass of saving reads no click and ends by itself.
    bool to_plotting() {
        for (int i = 0; i < 8; ++i) {
            if (g_.game_state != state_editor) return false;
            if (g_.editor_mode == edit_plot && g_.editor_menu_visible == 1) return true;
            if (g_.editor_mode != edit_save) tg_.click(mouse_right, 320, 300);
            tg_.step();
        }
        return false;
    }

    // Escape, Space or a click, whichever the screen takes, until the main menu.
    bool back_to_menu() {
        for (int i = 0; i < 4000 && g_.game_state != state_menu; ++i) {
            if (g_.game_state == state_game && g_.play_phase == phase_game_over) {
                tg_.click(mouse_left, 320, 240);
            } else if (g_.game_state == state_game) {
                tg_.press(key_space);  // pause first: Escape in some phases would be left over
            } else {
                tg_.press(key_escape);
            }
            tg_.step();
        }
        return g_.game_state == state_menu;
    }

private:
    test::TestGame tg_;
    Game& g_;
    random_player player_;
    int frame_ = 0;
};

// Empty when the cells hold the file's integers, else the first difference.
std::string cells_against_file(const Game& g, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < g.board_cells.size(); ++i) {
        const int32_t t1 = board_file_value(data, size, 2 * i);
        const int32_t t2 = board_file_value(data, size, 2 * i + 1);
        const board_tag& c = g.board_cells[i];
        if (c.tile1 != t1 || c.tile2 != t2) {
            return "cell " + std::to_string(i) + " holds " + std::to_string(c.tile1) + "/" +
                   std::to_string(c.tile2) + ", the file " + std::to_string(t1) + "/" + std::to_string(t2);
        }
    }
    return {};
}

std::vector<uint8_t> file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int32_t board_file_value(const uint8_t* data, size_t size, size_t index) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
        const size_t at = 4 * index + k;
        if (at < size) v |= static_cast<uint32_t>(data[at]) << (8 * k);
    }
    return static_cast<int32_t>(v);
}

std::string run_board_case(const uint8_t* data, size_t size) {
    test::TempDir dir;
    const fs::path boards = dir.make_dir("Boards");
    std::ofstream(boards / "board1.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const uint64_t seed = hash_bytes(data, size);

    board_run run(dir.path(), seed);
    Game& g = run.game();
    if (!run.start()) return "start-up did not reach the main menu";

    run.click(menu_x, row_kind);
    if (g.board_kind != 1) return "the board kind did not turn to Custom";
    run.click(menu_x, row_select);
    if (g.game_state != state_board_select) return "the board selection did not open";
    if (const std::string d = cells_against_file(g, data, size); !d.empty()) return "board selection: " + d;
    run.show(6);

    const bool valid = board_is_valid(g) == 1;
    run.click(bar_start_x, bar_y);
    if (valid != (g.game_state == state_game)) return "a game started on an invalid board, or not on a valid one";
    if (valid) run.play(120 + static_cast<int>(seed % 240));
    if (!run.back_to_menu()) return "the main menu could not be reached again";

    run.click(menu_x, row_editor);
    if (g.game_state != state_editor) return "the editor did not open";
    if (g.board_number == 1) {
        if (const std::string d = cells_against_file(g, data, size); !d.empty()) return "editor: " + d;
    }
    run.show(4);
    run.click(bar_start_x, bar_y);  // "edit"
    run.play(40 + static_cast<int>((seed >> 16) % 80));
    if (g.game_state != state_editor) return "the editor was left while the player stayed";

    // Save whatever the plotting made, and read it back.
    if (!run.to_plotting()) return "the editor did not go back to plotting";
    run.click(bar_file_x, bar_y);
    run.click(bar_save_x, bar_y, 2);  // the save is made in the pass after the click
    const std::vector<uint8_t> saved = file_bytes(boards / ("board" + std::to_string(g.board_number) + ".dat"));
    if (saved.size() != 800) return "the saved file holds " + std::to_string(saved.size()) + " bytes";
    if (const std::string d = cells_against_file(g, saved.data(), saved.size()); !d.empty()) return "save: " + d;
    if (!run.back_to_menu()) return "the editor could not be left";
    return {};
}

}  // namespace zp::robust
