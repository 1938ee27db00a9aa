// Board files: the reset board, reading custom and standard boards of every
// size, the file names, saving and the saves that fail.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"

namespace zp {
namespace {

namespace fs = std::filesystem;

// Loads and saves boards in a scratch Boards folder and compares the cells with the raw bytes on
// disk. A full board file holds 100 cells in row order, each as tile1 then tile2 in four
// little-endian bytes, 800 bytes in all. The free helpers make and read such bytes without
// board_tag, so a mistake shared by load_board and save_board would still show. board_files_test
// adds the paths and the expected boards, and failed_save_test builds on it for saves that are
// refused.
std::vector<uint8_t> le_bytes(const std::vector<int32_t>& values) {
    std::vector<uint8_t> out;
    for (int32_t v : values) {
        // The unsigned copy gives negative codes a defined bit pattern to shift: -1 becomes four
        // bytes of 0xFF, and 3 becomes 3, 0, 0, 0.
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
    }
    return out;
}

// Reads through the stream buffer, so whitespace and line-end bytes are kept. A file that cannot
// be opened gives an empty vector.
std::vector<uint8_t> file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. Opening a stream does not create folders, so the tests make Boards
// first.
void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class board_files_test : public test::board_fixture {
protected:
    fs::path boards() const { return fs::path(dir.path()) / "Boards"; }
    fs::path board_file(int n) const { return boards() / ("board" + std::to_string(n) + ".dat"); }

    // 100 cells with distinct codes: tile1 = 1000 + i, tile2 = 2000 + i.
    static std::vector<int32_t> distinct_codes() {
        std::vector<int32_t> v;
        for (int i = 0; i < 100; ++i) {
            v.push_back(1000 + i);
            v.push_back(2000 + i);
        }
        return v;
    }

    // Checks the centres along with the codes, since a reset has to leave both right. A failed
    // ASSERT leaves this helper only, and the calling test runs on.
    void expect_all_floor() {
        for (int i = 0; i < 100; ++i) {
            const board_tag& c = g.board_cells[i];
            ASSERT_EQ(c.tile1, tile_floor) << i;
            ASSERT_EQ(c.tile2, 0) << i;
            ASSERT_EQ(c.x, 113 + 46 * (i % 10)) << i;
            ASSERT_EQ(c.y, 33 + 46 * (i / 10)) << i;
        }
    }
};

TEST_F(board_files_test, a_missing_custom_board_or_a_folder_in_its_place_loads_all_floor) {
    set_cell(4, 4, tile_wall, tile_crate);
    board_tag::load_board(g, 3, 1);
    expect_all_floor();
    EXPECT_EQ(g.board_cells[99].x, 527);
    EXPECT_EQ(g.board_cells[99].y, 447);

    // Makes a folder that itself bears the name board3.dat.
    fs::create_directories(board_file(3));
    // Spoils the board again, so that the floor found below can only come from the second load.
    set_cell(4, 4, tile_wall, tile_crate);
    board_tag::load_board(g, 3, 1);
    expect_all_floor();
}

TEST_F(board_files_test, short_and_long_files_read_to_their_end_or_to_byte_800) {
    const std::vector<uint8_t> full = le_bytes(distinct_codes());
    struct size_case {
        size_t bytes;
        int whole_cells;  // cells read in full; the rest are holes
    };
    // At 8 bytes a cell, 400 bytes make 50 cells and 403 leave three bytes of cell 50. The cases
    // of 403 and 0 come after the full board, so codes left over from an earlier load would show
    // up as missing holes. An empty file gives holes, not the floor of a missing one.
    for (const size_case sc : {size_case{400, 50}, size_case{802, 100}, size_case{403, 50},
                               size_case{0, 0}}) {
        SCOPED_TRACE(sc.bytes);
        fs::create_directories(boards());
        std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min<size_t>(sc.bytes, 800));
        bytes.resize(sc.bytes, 0x7F);  // bytes past the 800th are never read
        write_file(board_file(9), bytes);
        board_tag::load_board(g, 9, 1);
        for (int i = 0; i < 100; ++i) {
            const board_tag& c = g.board_cells[i];
            if (i < sc.whole_cells) {
                ASSERT_EQ(c.tile1, 1000 + i);
                ASSERT_EQ(c.tile2, 2000 + i);
            } else if (i == 50 && sc.bytes == 403) {
                // A value cut short keeps the bytes present as its low bytes.
                ASSERT_EQ(c.tile1, 1050 & 0xFFFFFF);
                ASSERT_EQ(c.tile2, 0);
            } else {
                ASSERT_EQ(c.tile1, 0) << i;
                ASSERT_EQ(c.tile2, 0) << i;
            }
        }
    }
}

TEST_F(board_files_test, custom_file_names_have_no_leading_zero) {
    fs::create_directories(boards());
    for (int n : {7, 12}) {
        SCOPED_TRACE(n);
        set_cell(1, 1, 40 + n);
        board_tag::save_board(g, n);
        ASSERT_TRUE(fs::is_regular_file(board_file(n)));
        EXPECT_EQ(fs::file_size(board_file(n)), 800u);
        // Wiped between saving and loading, so the code has to come back from the file.
        set_cell(1, 1, tile_floor);
        board_tag::load_board(g, n, 1);
        EXPECT_EQ(cell(1, 1).tile1, 40 + n);
    }
    EXPECT_FALSE(fs::exists(boards() / "board07.dat"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(boards())) ++files;
    EXPECT_EQ(files, 2u);  // no temporary file left behind
}

TEST_F(board_files_test, a_saved_board_loads_back_as_the_same_200_integers) {
    fs::create_directories(boards());
    // Codes outside the sheet are included because saving and loading must pass them on unchanged,
    // not correct them.
    const int odd_codes[] = {3, 36, 0, -1, 111, 4096, INT_MIN, INT_MAX};
    for (int i = 0; i < 100; ++i) {
        cell(i % 10, i / 10).tile1 = odd_codes[i % 8];
        // The shift by three gives the two layers of a cell different values, so swapped layers
        // would be noticed: cell 0 holds 3 and -1, cell 1 holds 36 and 111.
        cell(i % 10, i / 10).tile2 = odd_codes[(i + 3) % 8];
    }
    board_tag::save_board(g, 30);
    const std::vector<uint8_t> bytes = file_bytes(board_file(30));
    ASSERT_EQ(bytes.size(), 800u);
    // Cell 0: tile1 3, tile2 -1, little-endian; cell 1 starts with 36.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<uint8_t>{3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 36, 0, 0, 0}));

    // Clears the board, or the checks below would pass on the values still in memory.
    board_tag::new_board(g, 0);
    board_tag::load_board(g, 30, 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(g.board_cells[i].tile1, odd_codes[i % 8]) << i;
        ASSERT_EQ(g.board_cells[i].tile2, odd_codes[(i + 3) % 8]) << i;
    }
}

TEST_F(board_files_test, standard_boards_come_from_the_program_not_the_boards_folder) {
    fs::create_directories(boards());
    // A decoy under the same number: had it been read, cell (0, 1), which is cell 10, would hold
    // 1010.
    write_file(board_file(1), le_bytes(distinct_codes()));
    board_tag::load_board(g, 1, 0);
    EXPECT_EQ(cell(0, 1).tile1, tile_p1_start);
    EXPECT_EQ(cell(9, 1).tile1, tile_p1_charge);
    EXPECT_EQ(cell(9, 8).tile1, tile_p2_start);
    EXPECT_EQ(cell(0, 8).tile1, tile_p2_charge);
    EXPECT_EQ(cell(3, 3).tile1, tile_floor);
    EXPECT_EQ(cell(3, 3).tile2, tile_block);
    EXPECT_EQ(cell(4, 4).tile2, tile_crate);
    EXPECT_EQ(cell(0, 3).tile1, 110);
}

TEST_F(board_files_test, resetting_after_a_game_leaves_plain_floor_and_keeps_angles_and_steps) {
    set_cell(2, 2, tile_shock_up);
    set_cell(3, 3, tile_door_open);
    set_cell(4, 4, tile_floor, tile_rotator_right);
    set_cell(5, 5, tile_p1_start);
    set_cell(6, 6, tile_p2_start);
    board_tag::init_board(g);
    cell(4, 4).rotator_rot = 90;
    // Ten passes bring the shock cell to step 3. Twelve would wrap it to 0 and leave the reset
    // nothing to prove.
    for (int k = 0; k < 10; ++k) cells_frame();
    ASSERT_NE(cell(2, 2).fr_ctr, 0);

    board_tag::new_board(g, 0);
    expect_all_floor();
    for (const board_tag& c : g.board_cells) {
        ASSERT_EQ(c.fr_ctr, 0);
        ASSERT_EQ(c.fr_tmr, 0);
        ASSERT_EQ(c.elec_beam, 0);
    }
    // new_board leaves these two alone; it is init_board that sets them, and only for cells
    // holding a rotator or a door.
    EXPECT_EQ(cell(4, 4).rotator_rot, 90);
    EXPECT_EQ(cell(3, 3).pdstp, -1);
}

// With no file descriptor left the file exists but cannot be opened, even by root.
TEST_F(board_files_test, an_unopenable_custom_file_loads_as_missing_with_a_message) {
    fs::create_directories(boards());
    write_file(board_file(4), le_bytes(distinct_codes()));
    set_cell(4, 4, tile_wall);
    // Capturing needs descriptors of its own, so it starts before the free one is looked up and
    // ends after the limit is lifted.
    testing::internal::CaptureStderr();
    // dup returns the lowest free number, and a new descriptor must be below the limit. With 0 to
    // 4 open it gives 5, and a limit of 5 then leaves nothing for load_board to open.
    const int lowest_free = dup(0);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none_left = saved;
    none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
    board_tag::load_board(g, 4, 1);
    setrlimit(RLIMIT_NOFILE, &saved);
    const std::string err = testing::internal::GetCapturedStderr();
    expect_all_floor();
    EXPECT_NE(err.find("board4.dat"), std::string::npos) << err;
}

// A save that cannot be made changes no cell and no file, plays the refusal
// sound and says why in one line.
class failed_save_test : public board_files_test {
protected:
    // The wall and the block are the marks by which a refused save shows that it left the cells
    // alone.
    failed_save_test() {
        g.snd_bdinvalid = pf.load_sound(std::string(ZP_SOURCE_DIR) + "/data/bdinvalid.ogg");
        set_cell(2, 3, tile_wall);
        set_cell(5, 5, tile_floor, tile_block);
    }

    void save_and_expect_refusal(int n) {
        // Emptied so that the sound found below belongs to this save.
        g.recent_sfx.clear();
        testing::internal::CaptureStderr();
        board_tag::save_board(g, n);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(cell(2, 3).tile1, tile_wall);
        EXPECT_EQ(cell(5, 5).tile2, tile_block);
        ASSERT_FALSE(g.recent_sfx.empty());
        EXPECT_EQ(g.recent_sfx.back(), g.snd_bdinvalid.get());
        // Needed before the next check: on an empty text, size() - 1 wraps round to npos, which is
        // also what find returns, and the two would agree.
        ASSERT_FALSE(err.empty());
        // The first line end is also the last character, so the message is exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_NE(err.find("board" + std::to_string(n) + ".dat"), std::string::npos) << err;
    }

    // Also its mode: a save must not replace the file it failed to write.
    void expect_old_file(int n, const std::vector<uint8_t>& old, fs::perms mode) {
        EXPECT_EQ(file_bytes(board_file(n)), old);
        EXPECT_EQ(fs::status(board_file(n)).permissions(), mode);
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(boards())) ++files;
        EXPECT_EQ(files, 1u);  // no temporary file left behind
    }
};

TEST_F(failed_save_test, without_a_boards_folder) {
    // With no sound loaded, the helper would compare against a null pointer and prove little.
    ASSERT_NE(g.snd_bdinvalid, nullptr);
    save_and_expect_refusal(5);
    EXPECT_FALSE(fs::exists(boards()));

    write_file(boards(), {1, 2, 3});  // a file where the folder should be
    save_and_expect_refusal(5);
    EXPECT_EQ(file_bytes(boards()), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(failed_save_test, in_a_read_only_boards_folder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder all the same";
    fs::create_directories(boards());
    const std::vector<uint8_t> old = le_bytes(distinct_codes());
    write_file(board_file(6), old);
    const fs::perms mode = fs::status(board_file(6)).permissions();
    // Without write permission on the folder no entry can be added or replaced in it, although the
    // old file's own mode is untouched.
    chmod(boards().c_str(), 0555);
    save_and_expect_refusal(6);
    // Put back before the checks, so the scratch folder can be cleared away even if one fails.
    chmod(boards().c_str(), 0755);
    expect_old_file(6, old, mode);
}

// Even root cannot write past the file-size limit: the write itself fails.
TEST_F(failed_save_test, when_the_new_file_cannot_be_written_whole) {
    fs::create_directories(boards());
    const std::vector<uint8_t> old = le_bytes(distinct_codes());
    write_file(board_file(6), old);
    // An unusual mode, so that a new file put in the old one's place would give itself away.
    fs::permissions(board_file(6), fs::perms::owner_read | fs::perms::owner_write);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write return an error instead,
    // so it has to be set before the limit drops.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 400;  // half a board; room for the message on standard error
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save_and_expect_refusal(6);
    // The limit goes back up before the old handler returns, so no write in between can raise the
    // signal with its default effect.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    expect_old_file(6, old, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace zp
