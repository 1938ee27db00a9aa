// One board file of any bytes taken through the game: loaded as custom board
// 1, shown in the board selection, played when it is valid, opened, edited
// and saved in the editor. Shared by the fuzz target and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zp::robust {

// Runs the case on a fresh game in a scratch program folder, with random
// input derived from the bytes. Returns an empty string, or what the game
// got wrong that can be seen from outside (cells that differ from the file,
// a save that differs from the cells, a screen the game never reached).
std::string run_board_case(const uint8_t* data, size_t size);

// The 200 integers a board file of these bytes holds: little-endian, a value
// cut short keeps the bytes present as its low bytes, past the end 0.
int32_t board_file_value(const uint8_t* data, size_t size, size_t index);

}  // namespace zp::robust
