// Text through FreeType: printable ASCII rasterised once (anti-aliased) into a
// glyph atlas, and a thresholded copy for mask blending; drawn by the blitter.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/impl.hpp"

namespace zp {

namespace {
// Both ends are included: 95 characters, in rows of 16.
constexpr int first_char = 32, last_char = 126, atlas_cols = 16;

int round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
}  // namespace

// Null when no font was ever loaded, as load_font starts the library on first use.
void close_font_library(void* lib) {
    if (lib) FT_Done_FreeType(static_cast<FT_Library>(lib));
}

// Codes of 128 and up, and characters that failed to load, are shown as '?'. Null only when that
// is absent too; callers then skip the character.
const Glyph* Font::glyph(unsigned char c) const {
    if (c < 128 && glyphs[c].present) return &glyphs[c];
    constexpr unsigned char fallback = '?';  // an index, not a char (whose sign varies)
    return glyphs[fallback].present ? &glyphs[fallback] : nullptr;
}

namespace {

// One glyph's coverage, a byte a pixel with its rows packed tight, held until all glyphs are
// measured and the atlas cell size is known.
struct Raster {
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> cov;
};

// Copies the bitmap out because the face has a single glyph slot, overwritten by the next load. On
// false, r keeps its zero sizes and so doesn't affect the cell size.
bool rasterise(FT_Face face, int c, Raster& r) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // A glyph without pixels, such as the space, has no rows and passes whatever its mode, as its
    // advance is still needed.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    r.w = static_cast<int>(bm.width);
    r.h = static_cast<int>(bm.rows);
    r.left = g->bitmap_left;
    r.top = g->bitmap_top;
    r.advance = round26(g->advance.x);
    r.cov.resize(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + r.w, &r.cov[static_cast<size_t>(y) * r.w]);
    }
    return true;
}

}  // namespace

// The id returned is the font's place in m.fonts, or -1 on failure. FreeType reads from ttf while
// the face is open; everything needed is copied before the face is closed, so ttf need not outlive
// the call.
FontId Platform::load_font(std::span<const uint8_t> ttf, int pixel_size) {
    Impl& m = *im_;
    if (ttf.empty() || pixel_size <= 0) return -1;
    if (!m.ft_library) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return -1;
        m.ft_library = lib;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(m.ft_library), ttf.data(), static_cast<FT_Long>(ttf.size()), 0,
                           &face) != 0)
        return -1;
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        FT_Done_Face(face);
        return -1;
    }
    auto font = std::make_unique<Font>();
    font->line_height = round26(face->size->metrics.height);
    font->ascender = round26(face->size->metrics.ascender);
    // Indexed by character code, like font->glyphs, so the first 32 entries stay unused.
    std::vector<Raster> rs(last_char + 1);
    int cell_w = 1, cell_h = 1;
    for (int c = first_char; c <= last_char; ++c) {
        font->glyphs[c].present = rasterise(face, c, rs[c]);
        cell_w = std::max(cell_w, rs[c].w);
        cell_h = std::max(cell_h, rs[c].h);
    }
    FT_Done_Face(face);
    // One pixel of clear space around each glyph keeps filtering from bleeding.
    cell_w += 2;
    // Two pixels more each way: one before the glyph and one after it.
    cell_h += 2;
    // Rounded up: (126 - 32 + 16) / 16 is 6 rows for 95 characters.
    const int rows = (last_char - first_char + atlas_cols) / atlas_cols;
    font->aw = cell_w * atlas_cols;
    font->ah = cell_h * rows;
    // Clear but white, so that filtering at a glyph's edge mixes in no dark colour.
    font->smooth.assign(static_cast<size_t>(font->aw) * font->ah, 0x00FFFFFFu);
    font->masked = font->smooth;
    // Sized once and never again here: draw_text hands out addresses of these entries, which the
    // queue may hold until its next flush.
    font->runs_smooth.resize(last_char + 1);
    font->runs_masked.resize(last_char + 1);
    for (int c = first_char; c <= last_char; ++c) {
        Glyph& g = font->glyphs[c];
        if (!g.present) continue;
        const Raster& r = rs[c];
        // The 1 skips the clear margin. 'A' is 65, 33 after the first character: column 1, row 2,
        // so x is cell_w + 1 and y is 2 * cell_h + 1.
        g.x = ((c - first_char) % atlas_cols) * cell_w + 1;
        g.y = ((c - first_char) / atlas_cols) * cell_h + 1;
        g.w = r.w, g.h = r.h, g.left = r.left, g.top = r.top, g.advance = r.advance;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const uint32_t a = r.cov[static_cast<size_t>(y) * r.w + x];
                const size_t at = static_cast<size_t>(g.y + y) * font->aw + g.x + x;
                font->smooth[at] = (a << 24) | 0xFFFFFFu;
                // At least half covered becomes solid, anything less fully clear: 128 gives alpha
                // 255, 127 gives 0.
                font->masked[at] = (a >= 128 ? 0xFF000000u : 0u) | 0xFFFFFFu;
            }
    }
    m.fonts.push_back(std::move(font));
    return static_cast<FontId>(m.fonts.size() - 1);
}

// Any value is accepted; it is checked whenever text is measured or drawn.
void Platform::set_font(FontId f) { im_->font = f; }

namespace {
const Font* current_font(const Platform::Impl& m) {
    if (m.font < 0 || m.font >= static_cast<int>(m.fonts.size())) return nullptr;
    return m.fonts[m.font].get();
}

}  // namespace

// Unscaled: the sum of the advances of the same glyphs draw_text would pick, so it matches how far
// the pen moves there.
int Platform::text_width(std::string_view text) const {
    const Font* f = current_font(*im_);
    if (!f) return 0;
    int w = 0;
    for (const char ch : text)
        if (const Glyph* g = f->glyph(static_cast<unsigned char>(ch))) w += g->advance;
    return w;
}

int Platform::line_height() const {
    const Font* f = current_font(*im_);
    return f ? f->line_height : 0;
}

// Only queues the glyphs; their pixels are read from the atlas at the flush. Without a surface or
// a valid font nothing is drawn.
void Platform::draw_text(std::string_view text, float x, float y) {
    Impl& m = *im_;
    if (!m.surface || m.font < 0 || m.font >= static_cast<int>(m.fonts.size())) return;
    if (m.sx == 0.0f || m.sy == 0.0f) return;
    Font& f = *m.fonts[m.font];
    const bool mask = m.blend == blend_mask;
    const std::vector<uint32_t>& atlas = mask ? f.masked : f.smooth;
    std::vector<FrameRuns>& runs = mask ? f.runs_masked : f.runs_smooth;
    const bool plain = m.sx == 1.0f && m.sy == 1.0f && m.rot == 0.0f;
    const BlitInk k = m.ink();
    // Plain text is placed on whole pixels, cut toward zero: x of 10.7 draws at 10.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    int pen = 0;
    for (const char ch : text) {
        const Glyph* g = f.glyph(static_cast<unsigned char>(ch));
        if (!g) continue;
        if (g->w > 0 && g->h > 0) {
            // The handle is the line's origin, so a turned or scaled line
            // turns and grows about it as a whole.
            const int ox = pen + g->left, oy = f.ascender - g->top;
            // The frame points straight into the atlas, with the atlas width as its row step. With
            // pen 20, left 1, ascender 15 and top 12, ox is 21 and oy is 3, so the handle is (-21,
            // -3). g - f.glyphs is the code of the glyph really drawn, so a replaced character
            // uses the runs of '?'.
            const BlitFrame frame{&atlas[static_cast<size_t>(g->y) * f.aw + g->x], f.aw, g->w, g->h, -ox, -oy,
                                  &runs[static_cast<size_t>(g - f.glyphs)], !mask};
            if (plain) {
                m.queue.upright(frame, ix + ox, iy + oy, k);
            } else {
                m.queue.mapped(frame, x, y, m.rot, m.sx, m.sy, k, false);  // not snapped: centred text keeps its place
            }
        }
        // Outside the size check, so that a space moves the pen too.
        pen += g->advance;
    }
}

}  // namespace zp
