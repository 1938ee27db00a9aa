// Embedded files, streams, 32-bit integers, paths in the program's folder
// and saving by rename.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"

namespace fs = std::filesystem;

namespace {

// Checks reading and writing of 32-bit integers with the low byte first, lookup of embedded blocks
// by key, and paths and saving on a real disk. A read that runs short fills the missing high bytes
// with zeros, so 05 06 gives 0x0605 and an empty stream gives 0. The folder tests share a fixture
// that makes a new temporary folder holding one old board and points the platform at it before
// init. Save tests check the result, the message and the number of entries left, which would
// reveal a forgotten temporary file.
TEST(read_i32_test, six_bytes_give_one_whole_value_then_the_low_bytes_then_zeros) {
    zp::BufferStream s({0x01, 0x02, 0x03, 0x84, 0x05, 0x06});
    EXPECT_EQ(zp::read_i32(s), static_cast<int32_t>(0x84030201u));
    EXPECT_EQ(zp::read_i32(s), 0x0605);
    EXPECT_EQ(zp::read_i32(s), 0);
    EXPECT_EQ(zp::read_i32(s), 0);
}

TEST(read_i32_test, written_values_read_back) {
    zp::BufferStream s;
    // The smallest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would give a wider type.
    for (const int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1, 110}) ASSERT_TRUE(zp::write_i32(s, v));
    ASSERT_EQ(s.bytes.size(), 24u);
    // Byte 4 opens the second value, 1, and holds its low byte; byte 8 opens the third, -1, whose
    // bytes are all 0xFF.
    EXPECT_EQ(s.bytes[4], 1);
    EXPECT_EQ(s.bytes[8], 0xFF);
    for (const int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1, 110}) EXPECT_EQ(zp::read_i32(s), v);
}

TEST(embedded_test, blocks_by_key) {
    zp::Platform pf;
    // The lookup below must return this very address, so the platform refers to the caller's bytes
    // and does not copy them. Being static, the array outlives `pf`.
    static const uint8_t board[] = {1, 0, 0, 0, 2, 0, 0, 0};
    pf.register_embedded("maps\\zantiple\\board1.dat", board);
    EXPECT_EQ(pf.embedded("maps\\zantiple\\board1.dat").size(), 8u);
    EXPECT_EQ(pf.embedded("Maps/Zantiple/BOARD1.DAT").data(), board);  // either slash, any case
    EXPECT_TRUE(pf.embedded("maps\\zantiple\\board2.dat").empty());
    EXPECT_EQ(pf.open_embedded("maps\\zantiple\\board2.dat"), nullptr);
    auto s = pf.open_embedded("maps\\zantiple\\board1.dat");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zp::read_i32(*s), 1);
    EXPECT_EQ(zp::read_i32(*s), 2);
    EXPECT_EQ(zp::read_i32(*s), 0);
    uint8_t b;
    EXPECT_FALSE(s->write(&b, 1));  // read-only
}

struct folder_test : ::testing::Test {
    fs::path dir;
    zp::Platform pf;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and
        // `dir` is taken from it only afterwards.
        char tmpl[] = "/tmp/zp_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        fs::create_directory(dir / "Boards");
        // The temporary stream closes at the end of the statement, so the 9 bytes are on disk
        // before a test reads them.
        std::ofstream(dir / "Boards" / "board5.dat") << "old board";
        zp::PlatformOptions o;
        zp::without_audio_device(pf);
        zp::set_program_dir(pf, dir.string());  // no trailing slash: the platform adds it
        ASSERT_TRUE(pf.init(o));
    }
    void TearDown() override {
        // Gives the owner full rights again first, since remove_all cannot empty a folder it may
        // not write to.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts direct entries only, with folders and links as one each.
    size_t entries(const fs::path& p) { return static_cast<size_t>(std::distance(fs::directory_iterator(p), {})); }
};

TEST_F(folder_test, game_paths_resolve_in_the_program_folder) {
    EXPECT_EQ(zp::program_dir(pf), dir.string() + "/");
    EXPECT_EQ(pf.resolve("data\\process.ogg"), dir.string() + "/data/process.ogg");
    EXPECT_EQ(pf.resolve("/abs/x.ogg"), "/abs/x.ogg");
    EXPECT_TRUE(pf.is_regular_file("Boards\\board5.dat"));
    EXPECT_FALSE(pf.is_regular_file("Boards"));  // a folder is not
    EXPECT_FALSE(pf.is_regular_file("Boards\\board6.dat"));
    EXPECT_EQ(pf.open_read("Boards"), nullptr);
    EXPECT_EQ(pf.open_read("Boards\\board6.dat"), nullptr);
    auto s = pf.open_read("Boards\\board5.dat");
    ASSERT_NE(s, nullptr);
    uint8_t b[16];
    // Asking for 16 bytes of a 9-byte file returns the count that was there.
    EXPECT_EQ(s->read(b, sizeof b), 9u);
}

TEST_F(folder_test, saving_replaces_the_file_whole) {
    const std::vector<uint8_t> bytes(800, 7);
    std::string why;
    ASSERT_TRUE(pf.save_atomic("Boards\\board5.dat", bytes, why)) << why;
    EXPECT_EQ(slurp(dir / "Boards" / "board5.dat"), std::string(800, '\7'));
    ASSERT_TRUE(pf.save_atomic("Boards\\board6.dat", bytes, why)) << why;
    EXPECT_EQ(fs::file_size(dir / "Boards" / "board6.dat"), 800u);
    EXPECT_EQ(entries(dir / "Boards"), 2u);  // no temporary file left behind
}

TEST_F(folder_test, a_failed_save_leaves_the_old_file_and_says_why) {
    const std::vector<uint8_t> bytes(800, 7);
    std::string why;
    EXPECT_FALSE(pf.save_atomic("NoSuchFolder\\board5.dat", bytes, why));
    EXPECT_FALSE(why.empty());
    // A folder in the way of the target: nothing may replace it.
    fs::create_directory(dir / "Boards" / "board7.dat");
    // Emptied so that the next check sees the second failure's own message, not the one left by
    // the first.
    why.clear();
    EXPECT_FALSE(pf.save_atomic("Boards\\board7.dat", bytes, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(dir / "Boards" / "board7.dat"));
    EXPECT_EQ(slurp(dir / "Boards" / "board5.dat"), "old board");
    // The old board and the folder named board7.dat: a refused save must clear away its temporary
    // file as well.
    EXPECT_EQ(entries(dir / "Boards"), 2u);
}

TEST_F(folder_test, a_save_keeps_the_old_file_s_mode_and_gives_a_new_one_the_default) {
    const std::vector<uint8_t> bytes(800, 7);
    std::string why;
    // Owner-only rights differ from what a new file gets under a common umask such as 022, so a
    // save that lost the old mode would show.
    fs::permissions(dir / "Boards" / "board5.dat", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(pf.save_atomic("Boards\\board5.dat", bytes, why)) << why;
    EXPECT_EQ(fs::status(dir / "Boards" / "board5.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the new file's mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(pf.save_atomic("Boards\\board6.dat", bytes, why)) << why;
    EXPECT_EQ(fs::status(dir / "Boards" / "board6.dat").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

// A link in the board file's place: written through when it names a file,
// refused otherwise; never replaced by a plain file.
TEST_F(folder_test, a_link_in_place_of_the_file_is_written_through_or_refused) {
    const std::vector<uint8_t> bytes(800, 7);
    fs::create_directory(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "real.dat") << "old board";
    fs::create_directory(dir / "elsewhere" / "folder");
    // `saved` is both the expected result and whether the message stays empty. The three targets
    // are a file, a missing name and a folder.
    const struct {
        const char* link;
        fs::path target;
        bool saved;
    } cases[] = {
        {"board1.dat", dir / "elsewhere" / "real.dat", true},
        {"board2.dat", dir / "elsewhere" / "gone.dat", false},
        {"board3.dat", dir / "elsewhere" / "folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir / "Boards" / c.link;
        // Creating a link does not need its target to exist, which is how board2.dat comes to
        // point at nothing.
        fs::create_symlink(c.target, link);
        std::string why;
        EXPECT_EQ(pf.save_atomic(std::string("Boards\\") + c.link, bytes, why), c.saved) << why;
        EXPECT_EQ(why.empty(), c.saved) << why;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.target);
    }
    // The new bytes arrive in the file behind the link, while the missing target is not created
    // and the folder gets nothing put in it.
    EXPECT_EQ(slurp(dir / "elsewhere" / "real.dat"), std::string(800, '\7'));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "gone.dat"));
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere" / "folder"));
    EXPECT_EQ(entries(dir / "Boards"), 4u);   // board5 and the three links: no temporary file
    EXPECT_EQ(entries(dir / "elsewhere"), 2u);
}

TEST(program_dir_test, defaults_to_the_executables_folder) {
    zp::Platform pf;
    zp::PlatformOptions o;
    zp::without_audio_device(pf);
    ASSERT_TRUE(pf.init(o));
    // Both sides go through canonical, so links in either path do not matter; the closing slash is
    // checked separately.
    EXPECT_EQ(fs::canonical(zp::program_dir(pf)), fs::canonical(ZP_BINARY_DIR));
    EXPECT_EQ(zp::program_dir(pf).back(), '/');
}

}  // namespace
