// The headless runner from outside: a run reproduces exactly from the same
// script and clock, events land in the frames they name, and the JSON lines
// carry the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/test_game.hpp"

namespace zp {
namespace {

const std::string runner = ZP_BINARY_DIR "/zantiple-headless";

struct run_result {
    int status = -1;
    std::vector<std::string> lines;  // standard output
};

// Runs the runner with `script` written to a file in `dir`, from the folder
// `cwd` when one is given.
run_result run(const test::TempDir& dir, const std::string& script, const std::string& args,
               const std::string& cwd = "") {
    const std::string path = dir.path() + "/script.txt";
    std::ofstream(path) << script;
    const std::string cmd =
        (cwd.empty() ? "" : "cd '" + cwd + "' && ") + runner + " " + path + " " + args + " 2>/dev/null";
    run_result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) r.lines.push_back(l);
    return r;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a top-level number key of a dump line.
int number_of(const std::string& line, const std::string& key) {
    std::smatch m;
    const std::regex re("\"" + key + "\":(-?[0-9]+)");
    if (!std::regex_search(line, m, re)) return -999;
    return std::stoi(m[1]);
}

// A dump's cells as written: "[t1,t2],[t1,t2],...".
std::string cells_of(const std::string& line) {
    const size_t from = line.find("\"cells\":[");
    if (from == std::string::npos) return {};
    const size_t begin = from + 9, end = line.find("]]", begin);
    return end == std::string::npos ? std::string() : line.substr(begin, end + 1 - begin);
}

// A board file's cells, written as a dump writes them.
std::string cells_in(const std::string& file) {
    std::string out;
    for (size_t i = 0; i + 4 <= file.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v |= uint32_t{static_cast<uint8_t>(file[i + k])} << (8 * k);
        out += (i % 8 == 0 ? (i ? ",[" : "[") : ",") + std::to_string(static_cast<int32_t>(v)) + (i % 8 ? "]" : "");
    }
    return out;
}

int occurrences(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

class headless_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(file_bytes(runner).empty()) << "build zantiple-headless first: " << runner;
    }
    test::TempDir dir;
    const std::string root = std::string(" --root ") + ZP_SOURCE_DIR;
};

// Skip the logo, open the board selection, start a game on board 1.
std::string game_script(const std::string& shots) {
    return "0 key esc\n"
           "1 dump\n"
           "2 click left 320 168\n"
           "3 dump\n"
           "4 click left 435 25\n"
           "5 dump\n"
           "40 dump\n"
           "40 shot " + shots + "/40.png\n"
           "41 quit-after\n";
}

TEST_F(headless_test, a_run_reproduces_exactly_from_the_same_script_and_clock) {
    const std::string a = dir.make_dir("a"), b = dir.make_dir("b");
    const run_result first = run(dir, game_script(a), "--clock-ms 1234" + root);
    const run_result second = run(dir, game_script(b), "--clock-ms 1234" + root);
    EXPECT_EQ(first.status, 0);
    ASSERT_EQ(first.lines.size(), 4u);
    EXPECT_EQ(first.lines, second.lines);
    const std::string shot = file_bytes(a + "/40.png");
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(shot, file_bytes(b + "/40.png"));

    // Another clock seeds other cards.
    const run_result other = run(dir, game_script(a), "--clock-ms 999" + root);
    ASSERT_EQ(other.lines.size(), 4u);
    EXPECT_EQ(other.lines[0], first.lines[0]);
    EXPECT_NE(other.lines[3], first.lines[3]);
}

TEST_F(headless_test, events_land_in_the_frames_they_name) {
    const run_result r = run(dir, game_script(dir.path()), root);
    ASSERT_EQ(r.lines.size(), 4u);
    const std::string& menu = r.lines[0];
    EXPECT_EQ(number_of(menu, "frame"), 1);
    EXPECT_EQ(number_of(menu, "game_state"), 4);
    EXPECT_EQ(number_of(menu, "player_mode"), 2);
    EXPECT_NE(menu.find("\"pointer\":[310,168]"), std::string::npos);
    EXPECT_NE(menu.find("\"music_playing\":true"), std::string::npos);
    EXPECT_EQ(number_of(r.lines[1], "game_state"), 6) << "the click of frame 2";
    EXPECT_NE(r.lines[1].find("\"pointer\":[435,25]"), std::string::npos);
    EXPECT_EQ(number_of(r.lines[2], "game_state"), 2) << "the click of frame 4";
    EXPECT_EQ(number_of(r.lines[3], "frame"), 40);
}

TEST_F(headless_test, a_dump_holds_the_state_by_the_game_s_names) {
    const run_result r = run(dir, "0 key esc\n1 dump\n1 quit-after\n", root);
    ASSERT_EQ(r.lines.size(), 1u);
    const std::string& l = r.lines[0];
    for (const char* key :
         {"frame", "game_state", "play_phase", "turn_player", "game_result", "player_mode",
          "board_kind", "sound_level", "music_level", "sound_volume", "music_volume",
          "board_number", "editor_mode", "editor_menu_visible", "editor_tile", "help_visible",
          "pointer", "players", "cells", "shock_on", "hazard_turn", "board_phase",
          "board_phase_timer", "board_run_done", "door_steps", "shot_list", "trail_list",
          "block_list", "particle_list", "explosion_list", "laser_list", "music_playing",
          "credits_scroll_x", "help_scroll_x", "quit_requested"}) {
        EXPECT_NE(l.find(std::string("\"") + key + "\":"), std::string::npos) << key;
    }
    // Two robots with their fields, 100 cells of two codes each.
    std::smatch m;
    EXPECT_EQ(occurrences(l, "\"run_status\":"), 2);
    ASSERT_TRUE(std::regex_search(l, m, std::regex("\"cells\":\\[((\\[-?[0-9]+,-?[0-9]+\\],?)*)\\]")));
    const std::string cells = m[1];
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '['), 100);
}

TEST_F(headless_test, the_run_ends_after_quit_after_or_the_frame_bound) {
    const run_result q = run(dir, "0 key esc\n3 quit-after\n3 dump\n4 dump\n", root);
    EXPECT_EQ(q.status, 0);
    ASSERT_EQ(q.lines.size(), 1u);
    EXPECT_EQ(number_of(q.lines[0], "frame"), 3);
    EXPECT_EQ(number_of(q.lines[0], "quit_requested"), 1);

    const run_result f = run(dir, "0 key esc\n9 dump\n10 dump\n", "--frames 10" + root);
    EXPECT_EQ(f.status, 0);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(number_of(f.lines[0], "frame"), 9);
}

TEST_F(headless_test, the_window_answer_and_the_program_folder_are_the_script_s) {
    test::TempDir empty;
    const run_result r =
        run(dir, "0 window cancel\n0 key esc\n1 dump\n1 quit-after\n", "--root " + empty.path());
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(number_of(r.lines[0], "windowed"), 0);
    EXPECT_NE(r.lines[0].find("\"music_playing\":false"), std::string::npos)
        << "no data folder there: no tune";
}

// Everything that reads or writes the program's folder: the tunes and the
// effects (recent_sfx), a custom board shown and played, an editor save.
std::string folder_script(const std::string& shots) {
    return "0 key esc\n"
           "1 dump\n"
           "2 click left 320 248\n"    // board: Custom
           "3 click left 320 168\n"    // start game: custom board 1
           "4 dump\n"
           "4 shot " + shots + "/select.png\n"
           "5 click left 435 25\n"     // start
           "40 dump\n"
           "40 shot " + shots + "/game.png\n"
           "41 key esc\n"
           "45 key esc\n"              // back to the main menu
           "51 click left 320 208\n"   // board Editor
           "53 click left 435 25\n"    // edit custom board 1
           "55 move 343 217\n"
           "55 key space\n"            // blank cell 45
           "56 click left 130 25\n"    // file
           "57 click left 310 25\n"    // Save
           "60 dump\n"
           "60 shot " + shots + "/editor.png\n"
           "61 quit-after\n";
}

// The same run from a relative and from an absolute program folder.
TEST_F(headless_test, a_relative_program_folder_runs_as_the_absolute_one) {
    namespace fs = std::filesystem;
    const fs::path base = dir.path();
    const fs::path standard = fs::path(ZP_SOURCE_DIR) / "assets/maps/zantiple/board3.dat";
    for (const char* name : {"rel/scratch", "abs/scratch"}) {
        fs::create_directories(base / name / "Boards");
        fs::copy(fs::path(ZP_SOURCE_DIR) / "data", base / name / "data", fs::copy_options::recursive);
        fs::copy_file(standard, base / name / "Boards" / "board1.dat");
    }
    const std::string rel_shots = dir.make_dir("rel-shots"), abs_shots = dir.make_dir("abs-shots");
    // As the replay recipe runs it: a folder named from where the runner starts.
    const run_result rel = run(dir, folder_script(rel_shots), "--root scratch", (base / "rel").string());
    const run_result abs = run(dir, folder_script(abs_shots), "--root " + (base / "abs/scratch").string());
    EXPECT_EQ(rel.status, 0);
    ASSERT_EQ(abs.lines.size(), 4u);
    EXPECT_EQ(rel.lines, abs.lines);
    for (const char* shot : {"/select.png", "/game.png", "/editor.png"}) {
        const std::string a = file_bytes(abs_shots + shot);
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(file_bytes(rel_shots + shot) == a) << shot << " differs";
    }
    const std::string saved = file_bytes((base / "abs/scratch/Boards/board1.dat").string());
    EXPECT_TRUE(file_bytes((base / "rel/scratch/Boards/board1.dat").string()) == saved) << "the saves differ";

    // And what they agree on is the folder's content, not its absence.
    EXPECT_NE(abs.lines[0].find("\"music_playing\":true"), std::string::npos);
    EXPECT_NE(abs.lines[1].find("\"recent_sfx\":[\"runproms\",\"slctboard\"]"), std::string::npos)
        << abs.lines[1];
    EXPECT_EQ(cells_of(abs.lines[1]), cells_in(file_bytes(standard.string()))) << "custom board 1 not as its file";
    EXPECT_EQ(number_of(abs.lines[2], "game_state"), 2) << "no game on the custom board";
    EXPECT_EQ(saved.size(), 800u);
    EXPECT_NE(saved, file_bytes(standard.string())) << "the editor's save did not land";
}

TEST_F(headless_test, a_bad_script_is_refused) {
    EXPECT_EQ(run(dir, "0 key tab\n", root).status, 2);
    EXPECT_EQ(run(dir, "0 jump\n", root).status, 2);
    EXPECT_EQ(run(dir, "x dump\n", root).status, 2);
    EXPECT_EQ(run(dir, "0 click left 10\n", root).status, 2);
    // Nothing could give the focus back: no frame passes while suspended.
    EXPECT_EQ(run(dir, "0 key esc\n3 focus lost\n4 focus gained\n", root).status, 2);
}

}  // namespace
}  // namespace zp
