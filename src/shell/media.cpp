// Start-up's media: the embedded files, the blank images, and load_media with
// the font, the three pictures, the frames cut from both sprite sheets and the
// 13 sound effects.
#include "shell/media.hpp"

#include <cstdio>
#include <string>

#include "core/game.hpp"
#include "play/tiles.hpp"
#include "shell/embedded_files.hpp"

namespace zp {

namespace {

// Sheet 1: 13 frames a row at a pitch of 47 from (1, 1).
constexpr int sheet_pitch = 47;
// Serves as both modulus and divisor in cut_sheet1, so it alone fixes where the frames wrap to the
// next row.
constexpr int sheet_per_row = 13;
// One less than the pitch, which leaves a one-pixel gap between frames: frame 0 covers x 1 to 46,
// column 47 is skipped and frame 1 starts at 48.
constexpr int sheet_frame_size = 46;

// A frame grid on sprite sheet 2: frame i at
// (x0 + dx * (i mod per_row), y0 + dy * (i div per_row)).
struct grid {
    // A pointer to member, so the constant table can name the field to fill and each function
    // applies it to the Game it is given.
    ImageId Game::*image;
    int w, h, frames;
    int x0, dx, per_row;
    // dy may be 0 when per_row equals frames, because i / per_row then stays 0 and the grid is a
    // single row.
    int y0, dy;
};

// In capture order.
constexpr grid sheet2_grids[] = {
    {&Game::top_panel_image, 64, 28, 9, 393, 65, 3, 25, 29},
    {&Game::bottom_panel_image, 64, 49, 12, 1, 65, 6, 25, 50},
    {&Game::glyphs_green, 5, 9, 20, 515, 6, 20, 1, 0},
    {&Game::glyphs_blue, 5, 9, 20, 515, 6, 20, 13, 0},
    {&Game::bar_image, 8, 18, 2, 495, 9, 2, 1, 0},
    {&Game::card_image, 40, 21, 12, 1, 41, 12, 1, 0},
};

// Must hold the same images as sheet2_grids: create_images walks this list while cut_sheet2 walks
// the table, so a new grid has to be entered in both.
constexpr ImageId Game::*creation_order[] = {
    &Game::card_image,   &Game::bar_image,       &Game::glyphs_green,
    &Game::glyphs_blue,  &Game::top_panel_image, &Game::bottom_panel_image,
};

// Linear search by member pointer. The fallback to the first grid only satisfies the return type:
// each image in creation_order has its entry.
const grid& grid_of(ImageId Game::*image) {
    for (const grid& gr : sheet2_grids) {
        if (gr.image == image) return gr;
    }
    return sheet2_grids[0];
}

// Each effect is "data\\NAME.ogg".
struct effect {
    Sound Game::*sound;
    const char* name;
};

// The name serves twice: load_effects builds the file key from it, and effect_name hands the same
// string back.
constexpr effect effects[] = {
    {&Game::snd_grnproms, "grnproms"}, {&Game::snd_grunning, "grunning"},   {&Game::snd_bluproms, "bluproms"},
    {&Game::snd_brunning, "brunning"}, {&Game::snd_process, "process"},     {&Game::snd_grnwins, "grnwins"},
    {&Game::snd_bluwins, "bluwins"},   {&Game::snd_runproms, "runproms"},   {&Game::snd_promon, "promon"},
    {&Game::snd_promoff, "promoff"},   {&Game::snd_bothdie, "bothdie"},     {&Game::snd_slctboard, "slctboard"},
    {&Game::snd_bdinvalid, "bdinvalid"},
};

// The result is false on every call, so a loader can report and fail in one return statement.
bool broken(const char* key, const char* what) {
    std::fprintf(stderr,
                 "zantiple: the embedded %s %s is missing or cannot be read "
                 "(the program is broken; rebuild it)\n",
                 what, key);
    return false;
}

// A one-frame picture from the embedded files; -1 when it is missing or broken.
ImageId load_picture(Game& g, const char* key) {
    const auto bytes = g.pf.embedded(key);
    if (bytes.empty()) return -1;
    const ImageId img = g.pf.load_image(bytes);
    // A picture that yields no frames counts as broken, so callers need only test for a negative
    // id.
    return g.pf.frame_count(img) > 0 ? img : -1;
}

bool load_font(Game& g) {
    const char* key = "fonts\\display.ttf";
    const auto bytes = g.pf.embedded(key);
    if (bytes.empty()) return broken(key, "font");
    g.game_font = g.pf.load_font(bytes, 22);
    if (g.game_font < 0) return broken(key, "font");
    g.pf.set_font(g.game_font);
    return true;
}

// Stops at the first picture that fails; the fields after it are not assigned.
bool load_pictures(Game& g) {
    const struct {
        ImageId Game::*image;
        const char* key;
    } pictures[] = {
        {&Game::backdrop_image, "graphx\\zp_bkdrop.png"},
        {&Game::pointer_image, "graphx\\pointer.png"},
        {&Game::title_image, "graphx\\zp_title.png"},
    };
    for (const auto& p : pictures) {
        g.*p.image = load_picture(g, p.key);
        if (g.*p.image < 0) return broken(p.key, "picture");
    }
    // run_menu draws the title at (320, 80), which is therefore the middle of the picture and not
    // its corner.
    g.pf.centre_handle(g.title_image);
    return true;
}

// Decodes the sheet once and lets the given cut function take all its frames from that one
// Picture.
bool load_sheet(Game& g, const char* key, void (*cut)(Game&, const Picture&)) {
    const Picture pic = decode_png(g.pf.embedded(key));
    if (pic.empty()) return broken(key, "picture");
    cut(g, pic);
    return true;
}

// Unlike the font and pictures, effects are not checked here, so they have no say in the result of
// load_media.
void load_effects(Game& g) {
    for (const effect& e : effects) g.*e.sound = g.pf.load_sound(std::string("data\\") + e.name + ".ogg");
}

}  // namespace

const char* effect_name(const Game& g, const PcmSound* snd) {
    for (const effect& e : effects) {
        // The null test comes first because an effect that holds no sound would otherwise compare
        // equal to a null snd and return its name.
        if (snd != nullptr && (g.*e.sound).get() == snd) return e.name;
    }
    return nullptr;
}

// Has to run before load_media and show_logo, which look their files up by these keys.
void register_embedded_files(Platform& pf) {
    for (const EmbeddedFile& f : embedded_files()) {
        pf.register_embedded(f.key, {f.data, f.size});
    }
}

// Has to run before load_media, whose cut functions write frames into the images made here.
void create_images(Game& g) {
    g.sheet = g.pf.create_image(sheet_frame_size, sheet_frame_size, sheet_frames, true);
    for (ImageId Game::*image : creation_order) {
        const grid& gr = grid_of(image);
        g.*image = g.pf.create_image(gr.w, gr.h, gr.frames, false);
    }
}

// Frame 14, for example, is column 1 of row 1: 14 % 13 = 1 and 14 / 13 = 1, so it is cut from (48,
// 48).
void cut_sheet1(Game& g, const Picture& sheet1) {
    for (int i = 0; i < sheet_frames; ++i) {
        const int x = 1 + sheet_pitch * (i % sheet_per_row);
        const int y = 1 + sheet_pitch * (i / sheet_per_row);
        g.pf.set_frame(g.sheet, i, sheet1, x, y);
    }
}

void cut_sheet2(Game& g, const Picture& sheet2) {
    for (const grid& gr : sheet2_grids) {
        for (int i = 0; i < gr.frames; ++i) {
            // Frame 7 of bottom_panel_image, with six a row, comes from x = 1 + 65 * 1 = 66 and y
            // = 25 + 50 * 1 = 75.
            const int x = gr.x0 + gr.dx * (i % gr.per_row);
            const int y = gr.y0 + gr.dy * (i / gr.per_row);
            g.pf.set_frame(g.*gr.image, i, sheet2, x, y);
        }
    }
}

bool load_media(Game& g) {
    g.pf.set_blend(blend_mask);
    g.pf.set_color(255, 255, 255);
    if (!load_font(g) || !load_pictures(g)) return false;
    if (!load_sheet(g, "graphx\\zantiple_sf01.png", cut_sheet1)) return false;
    if (!load_sheet(g, "graphx\\zantiple_sf02.png", cut_sheet2)) return false;
    load_effects(g);
    return true;
}

}  // namespace zp
