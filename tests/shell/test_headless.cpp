// The headless runner from outside: a run reproduces exactly from the same
// script and clock, events land in the frames they name, and the JSON lines
// carry the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

// Runs the runner with `script` written to a file in `dir`.
run_result run(const test::TempDir& dir, const std::string& script, const std::string& args) {
    const std::string path = dir.path() + "/script.txt";
    std::ofstream(path) << script;
    const std::string cmd = runner + " " + path + " " + args + " 2>/dev/null";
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

int occurrences(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

class headless : public ::testing::Test {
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

TEST_F(headless, a_run_reproduces_exactly_from_the_same_script_and_clock) {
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

TEST_F(headless, events_land_in_the_frames_they_name) {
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

TEST_F(headless, a_dump_holds_the_state_by_the_game_s_names) {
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

TEST_F(headless, the_run_ends_after_quit_after_or_the_frame_bound) {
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

TEST_F(headless, the_window_answer_and_the_program_folder_are_the_script_s) {
    test::TempDir empty;
    const run_result r =
        run(dir, "0 window cancel\n0 key esc\n1 dump\n1 quit-after\n", "--root " + empty.path());
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(number_of(r.lines[0], "windowed"), 0);
    EXPECT_NE(r.lines[0].find("\"music_playing\":false"), std::string::npos)
        << "no data folder there: no tune";
}

TEST_F(headless, a_bad_script_is_refused) {
    EXPECT_EQ(run(dir, "0 key tab\n", root).status, 2);
    EXPECT_EQ(run(dir, "0 jump\n", root).status, 2);
    EXPECT_EQ(run(dir, "x dump\n", root).status, 2);
    EXPECT_EQ(run(dir, "0 click left 10\n", root).status, 2);
    // Nothing could give the focus back: no frame passes while suspended.
    EXPECT_EQ(run(dir, "0 key esc\n3 focus lost\n4 focus gained\n", root).status, 2);
}

}  // namespace
}  // namespace zp
