// The tables start-up builds: the editor's tile codes and the string tables
// of the menus and the editor's palette.
#include "shell/tables.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/game.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// Fills the fixed lookup tables that a Game carries. A row of palette holds a tile code and its
// label; build_editor_tile_codes copies the codes and build_string_tables the labels, both by row
// number, so index i means the same tile in both arrays and a moved row stays paired. The two
// functions share only that constant and can run in either order. The other string tables are
// copied from lists written at the call.
struct palette_entry {
    int code;
    const char* name;
};

// The palette's order: entry i of tile_names names entry i of editor_tile_codes.
constexpr std::array<palette_entry, 40> palette{{
    {tile_floor, "floor"},
    {tile_wall, "fixed wall"},
    {tile_block, "plug/block"},
    {tile_crate, "crate"},
    {tile_pit, "pit"},
    {tile_rollers, "rollers"},
    {tile_door_closed, "pit door closed"},
    {tile_door_open, "pit door open"},
    {tile_rotator_left, "rotator Left"},
    {tile_rotator_right, "rotator right"},
    {tile_laser_up, "laser cannon up"},
    {tile_laser_right, "laser cannon right"},
    {tile_laser_down, "laser cannon down"},
    {tile_laser_left, "laser cannon left"},
    {tile_slider_up, "slider up"},
    {tile_slider_right, "slider right"},
    {tile_slider_down, "slider down"},
    {tile_slider_left, "slider left"},
    {tile_shock_down, "shock cannon down"},
    {tile_shock_up, "shock cannon up"},
    {tile_shock_right, "shock cannon right"},
    {tile_shock_left, "shock cannon left"},
    {tile_beam_v, "vertical shock beam"},
    {tile_beam_h, "horizontal shock beam"},
    {tile_edge, "floor edge"},
    {tile_edge + 1, "floor edge"},
    {tile_edge + 2, "floor edge"},
    {tile_edge + 3, "floor edge"},
    {tile_corner, "floor corner"},
    {tile_corner + 1, "floor corner"},
    {tile_corner + 2, "floor corner"},
    {tile_corner + 3, "floor corner"},
    {tile_edge_corner, "floor edge/corner"},
    {tile_edge_corner + 1, "floor edge/corner"},
    {tile_edge_corner + 2, "floor edge/corner"},
    {tile_edge_corner + 3, "floor edge/corner"},
    {tile_p1_start, "p1 start pad"},
    {tile_p2_start, "p2 start pad"},
    {tile_p1_charge, "p1 charge pad"},
    {tile_p2_charge, "p2 charge pad"},
}};

// N is deduced from the table alone. A list longer than the table does not compile, but a shorter
// one does: its missing entries are null pointers, and a std::string must not be assigned from
// null. So a list needs exactly as many strings as its table.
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
    // Labels are not unique: the four codes from tile_edge on all read "floor edge", so a code
    // cannot be found back from its label.
    for (size_t i = 0; i < palette.size(); ++i) g.tile_names[i] = palette[i].name;
    fill(g.player_mode_names, {"1-green", "1-blue", "2-versus"});
    fill(g.board_kind_names, {"Standard", "Custom"});
}

}  // namespace zp
