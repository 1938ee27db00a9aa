// Every committed seed of the board-file fuzz target (and every crash it has
// found, once added there) run through the game by this build too, so the
// cases stay covered where clang and libFuzzer are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board_case.hpp"

namespace zp::robust {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> seed_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(ZP_SOURCE_DIR) / "tests/robust/corpus")) {
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class board_seed_test : public ::testing::TestWithParam<std::string> {};

TEST_P(board_seed_test, goes_through_selection_game_and_editor) {
    std::ifstream in(fs::path(ZP_SOURCE_DIR) / "tests/robust/corpus" / GetParam(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(run_board_case(bytes.data(), bytes.size()), "");
}

INSTANTIATE_TEST_SUITE_P(corpus, board_seed_test, ::testing::ValuesIn(seed_names()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });

}  // namespace
}  // namespace zp::robust
