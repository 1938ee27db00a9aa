// The board editor through the frame loop: the board's strict bounds, the
// menu bar over the first row, the layer rule, the palette's offset hit
// columns, the clear question, the load bar, the joystick's buttons by mode,
// hits left for a later mode, a board made here, saved and played, and what
// its bars, palette, question and pointer look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Cell index under a point of the board.
int cell_at(int x, int y) { return 10 * ((y - 10) / 46) + (x - 90) / 46; }

struct cells {
    int tile1, tile2;
    bool operator==(const cells&) const = default;
};

class editor_test : public ::testing::Test {
protected:
    static std::unique_ptr<test::TestGame> make(const std::string& program_dir) {
        test::Options opt{test::media::full};
        opt.program_dir = program_dir;
        return test::make_headless(opt);
    }
    explicit editor_test(const std::string& program_dir = ZP_SOURCE_DIR) : tg(make(program_dir)) {}
    std::unique_ptr<test::TestGame> tg;
    Game& g = tg->game();

    void SetUp() override { open(edit_plot); }

    // The editor as the main menu leaves it, on an all-floor board, in `mode`.
    void open(int mode) {
        g.game_state = state_editor;
        g.editor_mode = mode;
        board_tag::new_board(g, 0);
        g.pf.flush_keys();
        g.pf.flush_mouse();
    }
    void frame() { tg->step(); }
    void click(int x, int y, int button = mouse_left) {
        tg->click(button, x, y);
        frame();
    }
    cells at(int cell) const { return {g.board_cells[cell].tile1, g.board_cells[cell].tile2}; }
    std::vector<cells> board() const {
        std::vector<cells> out;
        for (int i = 0; i < 100; ++i) out.push_back(at(i));
        return out;
    }
    int entry_of(int code) const {
        const auto it = std::find(g.editor_tile_codes.begin(), g.editor_tile_codes.end(), code);
        return static_cast<int>(it - g.editor_tile_codes.begin());
    }
    // A palette entry's middle.
    static int entry_x(int i) { return 138 + 52 * (i % 8); }
    static int entry_y(int i) { return 90 + 52 * (i / 8); }

    // Whether the cell cursor is drawn over `cell` (the pointer's box aside).
    bool cursor_on(const Picture& pic, int cell) const {
        const Picture f = frame_pixels(g.pf, g.sheet, frame_cursor);
        const int x0 = 90 + 46 * (cell % 10), y0 = 10 + 46 * (cell / 10);
        const int mx = g.pf.mouse_x(), my = g.pf.mouse_y();
        int seen = 0;
        for (int y = 0; y < f.h; ++y) {
            for (int x = 0; x < f.w; ++x) {
                const int sx = x0 + x, sy = y0 + y;
                if (f.at(x, y) == 0 || (sx >= mx && sx < mx + 20 && sy >= my && sy < my + 20)) continue;
                if (pic.at(sx, sy) != f.at(x, y)) return false;
                ++seen;
            }
        }
        return seen > 0;
    }
    bool any_cursor(const Picture& pic) const {
        for (int i = 0; i < 100; ++i) {
            if (cursor_on(pic, i)) return true;
        }
        return false;
    }
};

// x 90 and 550, y 10 and 470 lie off the board: no cursor, plot or blank.
TEST_F(editor_test, board_bounds_are_strict) {
    const struct {
        int x, y;
        bool on;
    } cases[] = {
        {90, 200, false},  {91, 200, true},   {549, 200, true}, {550, 200, false},
        {300, 10, false},  {300, 11, true},   {300, 469, true}, {300, 470, false},
        {89, 9, false},    {600, 300, false},
    };
    g.editor_menu_visible = 0;
    g.editor_tile = tile_wall;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        board_tag::new_board(g, 0);
        tg->move(c.x, c.y);
        frame();
        const Picture pic = tg->picture();
        if (c.on) {
            EXPECT_TRUE(cursor_on(pic, cell_at(c.x, c.y)));
        } else {
            EXPECT_FALSE(any_cursor(pic));
        }
        click(c.x, c.y);
        std::vector<cells> want(100, cells{tile_floor, 0});
        if (c.on) want[cell_at(c.x, c.y)] = {tile_wall, 0};
        EXPECT_EQ(board(), want);
        // Off the board the click is not read: it waits.
        EXPECT_EQ(g.pf.mouse_hits(mouse_left), c.on ? 0 : 1);
        board_tag::new_board(g, 0);
        tg->press(key_space);
        frame();
        if (c.on) want[cell_at(c.x, c.y)] = {tile_void, 0};
        EXPECT_EQ(board(), want);
    }
}

// The shown menu bar takes every click above y 40 on the board; Space still
// blanks the cell under it.
TEST_F(editor_test, menu_bar_takes_clicks_but_not_space) {
    g.editor_tile = tile_wall;
    const struct {
        int visible, x, y;
        bool plots;
    } cases[] = {
        {1, 500, 11, false}, {1, 500, 39, false}, {1, 460, 25, false}, {1, 549, 25, false},
        {1, 500, 40, true},  {0, 500, 11, true},  {0, 120, 39, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.visible << " at " << c.x << "," << c.y);
        board_tag::new_board(g, 0);
        g.editor_menu_visible = c.visible;
        click(c.x, c.y);
        EXPECT_EQ(g.editor_mode, edit_plot);
        EXPECT_EQ(g.game_state, state_editor);
        EXPECT_EQ(at(cell_at(c.x, c.y)), (c.plots ? cells{tile_wall, 0} : cells{tile_floor, 0}));
    }
    g.editor_menu_visible = 1;
    tg->move(500, 20);
    tg->press(key_space);
    frame();
    EXPECT_EQ(at(cell_at(500, 20)), (cells{tile_void, 0}));
}

// The bar's zones of 91 pixels from x 90: file, select, help, Exit, none.
TEST_F(editor_test, menu_bar_zones) {
    const struct {
        int x;
        int mode, state;
        bool help_toggled;
    } cases[] = {
        {91, edit_file, state_editor, false},    {180, edit_file, state_editor, false},
        {181, edit_select, state_editor, false}, {271, edit_select, state_editor, false},
        {272, edit_plot, state_editor, true},    {362, edit_plot, state_editor, true},
        {363, edit_plot, state_menu, false},     {453, edit_plot, state_menu, false},
        {454, edit_plot, state_editor, false},   {544, edit_plot, state_editor, false},
        {545, edit_plot, state_editor, false},   {90, edit_plot, state_editor, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        open(edit_plot);
        g.editor_menu_visible = 1;
        g.help_visible = 1;
        g.help_scroll_x = 100;
        g.credits_scroll_x = 100;
        click(c.x, 20);
        EXPECT_EQ(g.editor_mode, c.mode);
        EXPECT_EQ(g.game_state, c.state);
        EXPECT_EQ(g.help_visible, c.help_toggled ? 0 : 1);
        if (c.help_toggled) {
            EXPECT_EQ(g.help_scroll_x, 548);
        }
        if (c.state == state_menu) {
            EXPECT_EQ(g.pf.mouse_x(), 310);
            EXPECT_EQ(g.pf.mouse_y(), 168);
            EXPECT_EQ(g.credits_scroll_x, 548);
            EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
        }
        EXPECT_EQ(board(), std::vector<cells>(100, cells{tile_floor, 0}));
    }
}

// The file menu's zones; "Exit" only closes the menu, and y 40 on is off it.
TEST_F(editor_test, file_menu_zones) {
    const struct {
        int x, y;
        int mode;
    } cases[] = {
        {91, 20, edit_clear}, {181, 20, edit_load}, {272, 20, edit_save}, {363, 20, edit_plot},
        {453, 39, edit_plot}, {454, 20, edit_file}, {100, 40, edit_file}, {90, 20, edit_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        open(edit_file);
        click(c.x, c.y);
        EXPECT_EQ(g.editor_mode, c.mode);
        EXPECT_EQ(g.game_state, state_editor);
    }
}

TEST_F(editor_test, plotting_follows_the_layer_rule) {
    const struct {
        cells before;
        int code;
        cells after;
    } cases[] = {
        {{tile_laser_up, 0}, tile_crate, {tile_floor, tile_crate}},
        {{tile_floor, tile_crate}, tile_laser_right, {tile_laser_right, 0}},
        {{tile_p1_start, 0}, tile_rotator_left, {tile_floor, tile_rotator_left}},
        {{tile_floor, tile_block}, tile_rotator_right, {tile_floor, tile_rotator_right}},
        {{tile_void, 0}, tile_p2_charge, {tile_p2_charge, 0}},
        {{tile_floor, tile_block}, tile_void, {tile_void, 0}},
    };
    g.editor_menu_visible = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const int cell = cell_at(300, 300);
        g.board_cells[cell].tile1 = c.before.tile1;
        g.board_cells[cell].tile2 = c.before.tile2;
        g.editor_tile = c.code;
        click(300, 300);
        EXPECT_EQ(at(cell), c.after);
    }
}

// The palette's hit columns start 10 pixels left of its tiles.
TEST_F(editor_test, palette_hit_columns_and_rows) {
    const struct {
        int x, y;
        int entry;  // -1: nothing picked
    } cases[] = {
        {115, 67, 0},   {156, 118, 0},  {157, 90, 1},   {160, 90, 1},   {114, 90, -1},
        {521, 67, 8},   {525, 118, 8},  {526, 90, -1},  {300, 66, -1},  {469, 119, 15},
        {469, 275, 39}, {473, 326, 39}, {521, 300, -1}, {300, 327, -1}, {300, 460, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        open(edit_select);
        g.editor_tile = tile_floor;
        click(c.x, c.y);
        if (c.entry < 0) {
            EXPECT_EQ(g.editor_mode, edit_select);
            EXPECT_EQ(g.editor_tile, tile_floor);
        } else {
            EXPECT_EQ(g.editor_mode, edit_plot);
            EXPECT_EQ(g.editor_tile, g.editor_tile_codes[c.entry]);
        }
        EXPECT_EQ(board(), std::vector<cells>(100, cells{tile_floor, 0}));
    }
    // A right mouse click backs out.
    open(edit_select);
    click(300, 300, mouse_right);
    EXPECT_EQ(g.editor_mode, edit_plot);
}

TEST_F(editor_test, clear_question_is_confirmed_by_a_left_click_anywhere) {
    for (int x : {10, 300, 635}) {
        SCOPED_TRACE(x);
        open(edit_clear);
        g.board_cells[5] = board_tag{0, 0, tile_wall, tile_crate};
        click(x, 475);
        EXPECT_EQ(g.editor_mode, edit_plot);
        EXPECT_EQ(board(), std::vector<cells>(100, cells{tile_floor, 0}));
    }
    open(edit_clear);
    g.board_cells[5].tile1 = tile_wall;
    click(300, 300, mouse_right);
    EXPECT_EQ(g.editor_mode, edit_plot);
    EXPECT_EQ(at(5), (cells{tile_wall, 0}));
}

// Where the yellow text lies within rows y0 to y1: its left and right ends.
std::pair<int, int> yellow_span(const Picture& pic, int y0, int y1) {
    int left = pic.w, right = -1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            const uint32_t px = pic.at(x, y);
            if ((px >> 16) > 200 && ((px >> 8) & 0xff) > 200 && (px & 0xff) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// A line of text centred on x 320 whose width is near that of `text`.
void expect_centred_text(Game& g, std::pair<int, int> span, const std::string& text) {
    const int width = g.pf.text_width(text);
    EXPECT_NEAR((span.first + span.second) / 2.0, 320.0, 4.0) << text;
    EXPECT_GT(span.second - span.first, width - 14) << text;
    EXPECT_LE(span.second - span.first, width) << text;
}

TEST_F(editor_test, clear_question_shows_both_answers) {
    open(edit_clear);
    tg->move(300, 460);
    frame();
    const Picture pic = tg->picture();
    expect_centred_text(g, yellow_span(pic, 190, 220), "left click to confirm");
    expect_centred_text(g, yellow_span(pic, 230, 260), "right click to abort");
}

// The 40 tiles in their grid, the current one marked, the hovered one named.
TEST_F(editor_test, palette_as_drawn) {
    const struct {
        int entry;  // hovered, -1: none
        int tile;   // the current tile
    } cases[] = {{-1, tile_floor}, {0, tile_crate}, {8, tile_rotator_left}, {39, tile_p2_charge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        open(edit_select);
        g.editor_tile = c.tile;
        const int px = c.entry < 0 ? 300 : entry_x(c.entry) - 20;
        const int py = c.entry < 0 ? 460 : entry_y(c.entry) + 20;
        tg->move(px, py);
        frame();
        const Picture pic = tg->picture();
        EXPECT_TRUE(test::shows(g.pf, pic, [&] {
            g.pf.set_color(255, 255, 255);
            g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
            for (int i = 0; i < 40; ++i) {
                const int code = g.editor_tile_codes[i];
                g.pf.draw_image(g.sheet, entry_x(i), entry_y(i), code);
                if (code == c.tile) g.pf.draw_image(g.sheet, entry_x(i), entry_y(i), frame_cursor);
            }
            g.pf.draw_image(g.pointer_image, px, py, 0);
        }));
        const std::pair<int, int> name = yellow_span(pic, 360, 390);
        if (c.entry < 0) {
            EXPECT_EQ(name.second, -1) << "no name";
        } else {
            expect_centred_text(g, name, g.tile_names[c.entry]);
        }
    }
}

// Unlike the menus, the editor draws the pointer after this frame's stick move.
TEST_F(editor_test, pointer_shows_where_the_stick_has_just_moved_it) {
    tg->move(300, 300);
    tg->joy_axes(1.0f, 0.0f);
    frame();
    tg->joy_axes(0.0f, 0.0f);
    const Picture pic = tg->picture();
    EXPECT_TRUE(test::shows(g.pf, pic, [&] {
        g.pf.set_color(255, 255, 255);
        g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
        g.pf.draw_image(g.pointer_image, 304, 300, 0);
    }));
}

// The menu bar and the file menu: each label where its text width puts it,
// the hovered one lit; the hidden menu bar shows nothing.
TEST_F(editor_test, bars_as_drawn) {
    struct label {
        const char* text;
        int x;
    };
    const label menu_bar[4] = {{"file", 100}, {"select", 190}, {"help", 316}, {"Exit", 406}};
    const label file_menu[4] = {{"Clear", 100}, {"Load", 208}, {"Save", 298}, {"Exit", 388}};
    const struct {
        int mode;
        int menu_visible;
        int px;       // the pointer, at y 38
        int hovered;  // zone
    } cases[] = {
        {edit_plot, 1, 95, 0},  {edit_plot, 1, 200, 1}, {edit_plot, 1, 300, 2},
        {edit_plot, 1, 420, 3}, {edit_plot, 1, 500, 4}, {edit_file, 0, 95, 0},
        {edit_file, 1, 365, 3}, {edit_plot, 0, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", zone " << c.hovered);
        open(c.mode);
        g.editor_menu_visible = c.menu_visible;
        tg->move(c.px, 38);
        frame();
        const Picture pic = tg->picture();
        const bool shown = c.mode == edit_file || c.menu_visible == 1;
        for (int i = 0; i < 4; ++i) {
            const label& l = (c.mode == edit_file ? file_menu : menu_bar)[i];
            SCOPED_TRACE(l.text);
            const auto green_over = [](uint32_t level) {
                return [=](int, int, uint32_t px) { return ((px >> 8) & 0xff) > level && (px >> 16) < 100; };
            };
            const std::vector<bool> want = shown ? test::cells_of(l.text)
                                                 : std::vector<bool>(std::string(l.text).size() + 1, false);
            EXPECT_EQ(test::inked_cells(pic, l.x, 13, static_cast<int>(want.size()), green_over(150)), want);
            const std::vector<bool> lit = test::inked_cells(pic, l.x, 13, 4, green_over(230));
            EXPECT_EQ(std::count(lit.begin(), lit.end(), true) > 0, shown && i == c.hovered);
        }
    }
}

// "Load" loads nothing by itself: "edit" at once returns to the same board.
TEST_F(editor_test, load_then_edit_keeps_the_board) {
    g.editor_menu_visible = 1;
    g.editor_tile = tile_pit;
    click(300, 300);
    const std::vector<cells> edited = board();
    click(100, 20);  // file
    ASSERT_EQ(g.editor_mode, edit_file);
    click(200, 20);  // Load
    ASSERT_EQ(g.editor_mode, edit_load);
    frame();
    click(450, 20);  // edit
    EXPECT_EQ(g.editor_mode, edit_plot);
    EXPECT_EQ(board(), edited);
    EXPECT_EQ(at(cell_at(300, 300)), (cells{tile_pit, 0}));
}

// In the frame of "edit" the bar returns at once: the joystick moves the
// pointer once (the editor's own move), in other load frames twice.
TEST_F(editor_test, load_bar_moves_the_pointer_twice_but_once_on_edit) {
    open(edit_load);
    tg->move(300, 20);
    tg->joy_axes(1.0f, 0.0f);
    frame();
    EXPECT_EQ(g.pf.mouse_x(), 308);
    tg->move(450, 20);
    inject_mouse_button(tg->pf(), mouse_left);
    frame();
    EXPECT_EQ(g.editor_mode, edit_plot);
    EXPECT_EQ(g.pf.mouse_x(), 454);
}

// Which joystick button stands for what, mode by mode.
TEST_F(editor_test, joystick_buttons_by_mode) {
    const struct {
        const char* name;
        int mode, button;
        int mode_after;
        int menu_after;
        bool blanked;
    } cases[] = {
        {"plotting: button 2 toggles the bar", edit_plot, 2, edit_plot, 0, false},
        {"plotting: button 1 blanks", edit_plot, 1, edit_plot, 1, true},
        {"file menu: button 1 backs out", edit_file, 1, edit_plot, 1, false},
        {"file menu: button 2 does nothing", edit_file, 2, edit_file, 1, false},
        {"palette: button 1 does nothing", edit_select, 1, edit_select, 1, false},
        {"palette: button 2 does nothing", edit_select, 2, edit_select, 1, false},
        {"clear question: button 1 backs out", edit_clear, 1, edit_plot, 1, false},
        {"load bar: button 1 backs out", edit_load, 1, edit_plot, 1, false},
        {"load bar: button 2 does nothing", edit_load, 2, edit_load, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.mode);
        g.editor_menu_visible = 1;
        g.board_cells[cell_at(300, 300)].tile1 = tile_wall;
        tg->move(300, 300);
        tg->joy_button(c.button);
        frame();
        EXPECT_EQ(g.editor_mode, c.mode_after);
        EXPECT_EQ(g.editor_menu_visible, c.menu_after);
        EXPECT_EQ(at(cell_at(300, 300)).tile1, c.blanked ? tile_void : tile_wall);
        // A button this mode does not read stays pending.
        const bool acted = c.mode_after != c.mode || c.menu_after != 1 || c.blanked;
        EXPECT_EQ(g.pf.joy_hits(c.button), acted ? 0 : 1);
    }
    // Button 0 is the left click: it plots.
    open(edit_plot);
    g.editor_tile = tile_pit;
    tg->move(300, 300);
    tg->joy_button(0);
    frame();
    EXPECT_EQ(at(cell_at(300, 300)), (cells{tile_pit, 0}));
}

TEST_F(editor_test, escape_leaves_from_the_load_bar) {
    open(edit_load);
    g.credits_scroll_x = 100;
    tg->move(300, 300);
    tg->press(key_escape);
    tg->press(key_enter);
    inject_mouse_button(tg->pf(), 3);  // the middle button: read by no mode
    frame();
    EXPECT_EQ(g.game_state, state_menu);
    EXPECT_EQ(g.editor_mode, edit_load);
    EXPECT_EQ(g.credits_scroll_x, 548);
    EXPECT_EQ(g.pf.mouse_x(), 310);
    EXPECT_EQ(g.pf.mouse_y(), 168);
    EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
    // The key and mouse state are cleared on the way out.
    EXPECT_EQ(g.pf.key_hits(key_enter), 0);
    EXPECT_EQ(g.pf.mouse_hits(3), 0);
}

// "Exit" and Escape in one frame: the editor is left twice over, but the
// title tune must sound once, not twice on top of itself.
TEST_F(editor_test, exit_and_escape_in_one_frame_leave_one_title_tune) {
    auto loudest = [](bool with_exit) {
        auto tg = make(ZP_SOURCE_DIR);
        Game& g = tg->game();
        g.game_state = state_editor;
        g.editor_mode = edit_plot;
        g.editor_menu_visible = 1;
        if (with_exit) tg->click(mouse_left, 400, 20);
        tg->press(key_escape);
        tg->step();
        EXPECT_EQ(g.game_state, state_menu);
        std::vector<float> buf(2 * 735);
        float peak = 0.0f;
        for (int f = 0; f < 120; ++f) {
            mix(g.pf, buf.data(), 735);
            for (float v : buf) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    };
    const float once = loudest(false);
    ASSERT_GT(once, 0.0f);
    EXPECT_FLOAT_EQ(loudest(true), once);
}

// Hits that a mode does not read wait for the next mode that does.
TEST_F(editor_test, hits_wait_for_a_mode_that_reads_them) {
    // Space in the palette blanks in the first plotting frame after the pick.
    open(edit_select);
    const int entry = entry_of(tile_wall);
    const int cell = cell_at(entry_x(entry), entry_y(entry));
    tg->press(key_space);
    click(entry_x(entry), entry_y(entry));
    EXPECT_EQ(g.editor_mode, edit_plot);
    EXPECT_EQ(at(cell), (cells{tile_floor, 0}));
    frame();
    EXPECT_EQ(at(cell), (cells{tile_void, 0}));

    // A left click in the save frame plots in the frame after it.
    open(edit_save);
    g.editor_tile = tile_pit;
    g.editor_menu_visible = 0;
    click(300, 300);
    EXPECT_EQ(g.editor_mode, edit_plot);
    EXPECT_EQ(at(cell_at(300, 300)), (cells{tile_floor, 0}));
    frame();
    EXPECT_EQ(at(cell_at(300, 300)), (cells{tile_pit, 0}));
}

// A program folder of its own, with the sounds and a Boards folder.
class editor_file_test : public editor_test {
protected:
    static const std::string& folder() {
        static test::TempDir dir;
        static const bool made = [] {
            dir.copy_data();
            dir.make_dir("Boards");
            return true;
        }();
        (void)made;
        return dir.path();
    }
    editor_file_test() : editor_test(folder()) {}
    std::string board_file(int n) const { return folder() + "/Boards/board" + std::to_string(n) + ".dat"; }
    void pick(int code) {
        click(200, 20);  // select
        const int i = entry_of(code);
        click(entry_x(i), entry_y(i));
        ASSERT_EQ(g.editor_tile, code);
    }
};

// In the load bar the number steps load custom boards, silently.
TEST_F(editor_file_test, load_bar_steps_load_custom_boards_without_sound) {
    g.board_number = 7;
    g.board_kind = 0;
    open(edit_load);
    g.recent_sfx.clear();
    click(270, 20);  // next >>
    EXPECT_EQ(g.board_number, 8);
    EXPECT_TRUE(g.recent_sfx.empty());
    EXPECT_EQ(board(), std::vector<cells>(100, cells{tile_floor, 0}));
    click(120, 20);  // << prev
    EXPECT_EQ(g.board_number, 7);
    EXPECT_TRUE(g.recent_sfx.empty());
}

// Made in the editor, saved, chosen as a custom board and played.
TEST_F(editor_file_test, a_board_made_here_is_saved_loaded_and_played) {
    std::filesystem::remove(board_file(12));
    g.player_mode = 2;  // as the main menu is first entered
    g.board_number = 12;
    g.editor_menu_visible = 1;
    const struct {
        int code, x, y;
    } plots[] = {
        {tile_p1_start, 113, 79},   {tile_p1_charge, 527, 79}, {tile_p2_start, 527, 401},
        {tile_p2_charge, 113, 401}, {tile_wall, 297, 263},     {tile_crate, 343, 263},
    };
    for (const auto& p : plots) {
        pick(p.code);
        click(p.x, p.y);
    }
    click(100, 20);  // file
    click(300, 20);  // Save
    EXPECT_EQ(g.editor_mode, edit_save);
    EXPECT_FALSE(std::filesystem::exists(board_file(12)));  // saved in the next frame
    frame();
    EXPECT_EQ(g.editor_mode, edit_plot);
    ASSERT_TRUE(std::filesystem::exists(board_file(12)));
    EXPECT_EQ(std::filesystem::file_size(board_file(12)), 800u);
    const std::vector<cells> made = board();

    tg->press(key_escape);
    frame();
    ASSERT_EQ(g.game_state, state_menu);
    // Board kind "Custom", then "start game": the board selection shows it.
    click(320, 248);
    ASSERT_EQ(g.board_kind, 1);
    click(320, 168);
    ASSERT_EQ(g.game_state, state_board_select);
    EXPECT_EQ(board(), made);
    click(450, 20);  // start
    ASSERT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.players[0].x, 113.0f);
    EXPECT_EQ(g.players[0].y, 79.0f);
    EXPECT_EQ(g.players[1].x, 527.0f);
    EXPECT_EQ(g.players[1].y, 401.0f);
    frame();  // the deal
    EXPECT_EQ(g.play_phase, phase_program);
    // Green's turn runs on its pads; blue's turn follows.
    g.players[0].prom[0] = prom_wait1;
    click(40, 20);
    click(40, 400);
    for (int k = 0; k < 200 && g.play_phase == phase_execute; ++k) frame();
    EXPECT_EQ(g.play_phase, phase_deal);
    EXPECT_EQ(g.turn_player, 1);
    EXPECT_EQ(g.game_state, state_game);
}

}  // namespace
}  // namespace zp
