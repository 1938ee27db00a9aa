// The tables start-up builds: the editor's tile codes and the string tables
// of the menus and the editor's palette.
#include "shell/tables.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/game.hpp"

namespace zp {

namespace {

struct palette_entry {
    int code;
    const char* name;
};

// The palette's order: entry i of tile_names names entry i of editor_tile_codes.
constexpr std::array<palette_entry, 40> palette{{
    {1, "floor"},
    {2, "fixed wall"},
    {3, "plug/block"},
    {4, "crate"},
    {5, "pit"},
    {6, "rollers"},
    {7, "pit door closed"},
    {12, "pit door open"},
    {13, "rotator Left"},
    {14, "rotator right"},
    {21, "laser cannon up"},
    {22, "laser cannon right"},
    {23, "laser cannon down"},
    {24, "laser cannon left"},
    {26, "slider up"},
    {27, "slider right"},
    {28, "slider down"},
    {29, "slider left"},
    {31, "shock cannon down"},
    {36, "shock cannon up"},
    {39, "shock cannon right"},
    {43, "shock cannon left"},
    {47, "vertical shock beam"},
    {51, "horizontal shock beam"},
    {59, "floor edge"},
    {60, "floor edge"},
    {61, "floor edge"},
    {62, "floor edge"},
    {63, "floor corner"},
    {64, "floor corner"},
    {65, "floor corner"},
    {66, "floor corner"},
    {107, "floor edge/corner"},
    {108, "floor edge/corner"},
    {109, "floor edge/corner"},
    {110, "floor edge/corner"},
    {84, "p1 start pad"},
    {85, "p2 start pad"},
    {86, "p1 charge pad"},
    {87, "p2 charge pad"},
}};

template <size_t N>
void fill(std::array<std::string, N>& table, const std::array<const char*, N>& values) {
    std::copy(values.begin(), values.end(), table.begin());
}

}  // namespace

void build_editor_tile_codes(Game& g) {
    for (size_t i = 0; i < palette.size(); ++i) g.editor_tile_codes[i] = palette[i].code;
}

void build_string_tables(Game& g) {
    fill(g.volume_labels, {"Off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%",
                           "90%", "Max"});
    fill(g.menu_items, {"start game", "board Editor", "board: ", "players: ",
                        "sound volume: ", "music volume: ", "exit game"});
    for (size_t i = 0; i < palette.size(); ++i) g.tile_names[i] = palette[i].name;
    fill(g.player_mode_names, {"1-green", "1-blue", "2-versus"});
    fill(g.board_kind_names, {"Standard", "Custom"});
}

}  // namespace zp
