// Images (frames in one atlas, black = transparent), the drawing state, and
// drawing frames and rectangles under it; the overlap test over the frames.
#include <algorithm>
#include <cmath>

#include "platform/impl.hpp"

namespace zp {

namespace {

constexpr int atlas_limit = 2048;  // a texture width every GL driver takes

uint8_t to_byte(float a) { return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); }

// Rotation a whole number of quarter turns: 0..3, else -1.
int quarter_of(float rot) {
    double r = std::fmod(static_cast<double>(rot), 360.0);
    if (r < 0.0) r += 360.0;
    if (r == 0.0 || r == 90.0 || r == 180.0 || r == 270.0) return static_cast<int>(r) / 90;
    return -1;
}

}  // namespace

SDL_BlendMode sdl_blend(int mode) {
    switch (mode) {
        case blend_solid: return SDL_BLENDMODE_NONE;
        case blend_alpha: return SDL_BLENDMODE_BLEND;
        case blend_additive: return SDL_BLENDMODE_ADD;
        case 5: return SDL_BLENDMODE_MOD;
        default: return SDL_BLENDMODE_BLEND;  // mask: alpha is 0 or 255 in our textures
    }
}

// Mask and solid ignore the drawing alpha: a masked pixel is either drawn
// whole or not at all.
static uint8_t drawing_alpha(int mode, float a) {
    return mode == blend_alpha || mode == blend_additive ? to_byte(a) : 255;
}

void Platform::Impl::apply(SDL_Texture* tex, TexState& st) {
    const SDL_BlendMode bm = sdl_blend(blend);
    const uint8_t a = drawing_alpha(blend, alpha);
    if (!st.known || st.blend != bm) SDL_SetTextureBlendMode(tex, bm);
    if (!st.known || st.r != color[0] || st.g != color[1] || st.b != color[2])
        SDL_SetTextureColorMod(tex, color[0], color[1], color[2]);
    if (!st.known || st.a != a) SDL_SetTextureAlphaMod(tex, a);
    st = {bm, color[0], color[1], color[2], a, true};
}

SDL_Texture* Platform::Impl::texture_of(Image& img) {
    if (!renderer || img.frames <= 0) return nullptr;
    if (!img.tex) {
        img.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.aw, img.ah);
        if (!img.tex) return nullptr;
        SDL_SetTextureScaleMode(img.tex, SDL_ScaleModeNearest);
        img.st = {};
        img.tex_dirty = true;
    }
    if (img.tex_dirty) {
        SDL_UpdateTexture(img.tex, nullptr, img.argb.data(), img.aw * 4);
        img.tex_dirty = false;
    }
    return img.tex;
}

ImageId Platform::create_image(int fw, int fh, int frames, bool centred) {
    auto img = std::make_unique<Image>();
    if (fw > 0 && fh > 0 && frames > 0) {
        img->fw = fw;
        img->fh = fh;
        img->frames = frames;
        img->cols = std::clamp(atlas_limit / fw, 1, frames);
        img->aw = img->cols * fw;
        img->ah = ((frames + img->cols - 1) / img->cols) * fh;
        img->argb.assign(static_cast<size_t>(img->aw) * img->ah, 0u);
        img->shapes.resize(frames);
        img->runs.resize(frames);
        if (centred) img->hx = fw / 2, img->hy = fh / 2;
    }
    im_->images.push_back(std::move(img));
    return static_cast<ImageId>(im_->images.size() - 1);
}

ImageId Platform::load_image(std::span<const uint8_t> png) {
    const Picture pic = decode_png(png);
    if (pic.empty()) return create_image(0, 0, 0, false);
    const ImageId id = create_image(pic.w, pic.h, 1, false);
    set_frame(id, 0, pic, 0, 0);
    return id;
}

void Platform::set_frame(ImageId id, int frame, const Picture& pic, int sx, int sy) {
    Image* img = im_->image(id);
    if (!img || frame < 0 || frame >= img->frames) return;
    const int ox = img->frame_x(frame), oy = img->frame_y(frame);
    for (int v = 0; v < img->fh; ++v) {
        uint32_t* dst = &img->argb[static_cast<size_t>(oy + v) * img->aw + ox];
        const int py = sy + v;
        for (int u = 0; u < img->fw; ++u) {
            const int px = sx + u;
            const bool inside = px >= 0 && py >= 0 && px < pic.w && py < pic.h &&
                                pic.px.size() >= static_cast<size_t>(pic.w) * pic.h;
            const uint32_t rgb = inside ? pic.at(px, py) & 0xFFFFFFu : 0u;
            dst[u] = rgb ? 0xFF000000u | rgb : 0u;
        }
    }
    img->tex_dirty = true;
    img->shapes[frame].reset();
    img->runs[frame] = {};
}

void Platform::set_handle(ImageId id, int hx, int hy) {
    if (Image* img = im_->image(id)) img->hx = hx, img->hy = hy;
}

void Platform::centre_handle(ImageId id) {
    if (Image* img = im_->image(id)) img->hx = img->fw / 2, img->hy = img->fh / 2;
}

int Platform::frame_count(ImageId id) const {
    const Image* img = im_->image(id);
    return img ? img->frames : 0;
}

int Platform::frame_width(ImageId id) const {
    const Image* img = im_->image(id);
    return img ? img->fw : 0;
}

int Platform::frame_height(ImageId id) const {
    const Image* img = im_->image(id);
    return img ? img->fh : 0;
}

Picture Platform::frame_pixels(ImageId id, int frame) const {
    Picture pic;
    const Image* img = im_->image(id);
    if (!img || frame < 0 || frame >= img->frames) return pic;
    pic.w = img->fw;
    pic.h = img->fh;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    const int ox = img->frame_x(frame), oy = img->frame_y(frame);
    for (int v = 0; v < pic.h; ++v)
        for (int u = 0; u < pic.w; ++u)
            pic.px[static_cast<size_t>(v) * pic.w + u] =
                img->argb[static_cast<size_t>(oy + v) * img->aw + ox + u] & 0xFFFFFFu;
    return pic;
}

// ---- drawing state

void Platform::set_color(int r, int g, int b) {
    im_->color[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    im_->color[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    im_->color[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

void Platform::set_blend(int mode) { im_->blend = mode; }
void Platform::set_alpha(float a) { im_->alpha = std::clamp(a, 0.0f, 1.0f); }

void Platform::set_rotation_scale(float rot, float sx, float sy) {
    im_->rot = rot;
    im_->sx = sx;
    im_->sy = sy;
}

float Platform::rotation() const { return im_->rot; }
float Platform::scale_x() const { return im_->sx; }
float Platform::scale_y() const { return im_->sy; }
int Platform::blend() const { return im_->blend; }
float Platform::alpha() const { return im_->alpha; }

// ---- drawing

namespace {

// The offscreen picture is drawn by our own code (platform/soft_blit.hpp says
// why): SDL's software renderer made a turned or scaled copy several times
// dearer than a plain one. Placed as the overlap test places frames: the
// handle at the truncated point.
void draw_offscreen(Platform::Impl& m, Image& img, int frame, float x, float y) {
    if (m.sx == 0.0f || m.sy == 0.0f) return;
    SDL_RenderFlush(m.renderer);  // what SDL still has queued goes first
    SDL_Surface* s = m.surface;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const BlitTarget t{static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
    const BlitFrame f{&img.argb[static_cast<size_t>(img.frame_y(frame)) * img.aw + img.frame_x(frame)],
                      img.aw, img.fw, img.fh, img.hx, img.hy, &img.runs[frame]};
    BlitInk ink;
    switch (sdl_blend(m.blend)) {
        case SDL_BLENDMODE_NONE: ink.op = BlitOp::none; break;
        case SDL_BLENDMODE_ADD: ink.op = BlitOp::add; break;
        case SDL_BLENDMODE_MOD: ink.op = BlitOp::mod; break;
        default: ink.op = BlitOp::blend; break;
    }
    ink.r = m.color[0], ink.g = m.color[1], ink.b = m.color[2];
    ink.a = drawing_alpha(m.blend, m.alpha);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (m.sx == 1.0f && m.sy == 1.0f && quarter_of(m.rot) == 0) {
        blit_upright(t, f, ix - img.hx, iy - img.hy, ink);
    } else {
        blit_mapped(t, f, ix, iy, m.rot, m.sx, m.sy, ink);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace

void Platform::draw_image(ImageId id, float x, float y, int frame) {
    Impl& m = *im_;
    Image* img = m.image(id);
    if (!img || frame < 0 || frame >= img->frames) return;
    if (m.surface && m.renderer) return draw_offscreen(m, *img, frame, x, y);
    SDL_Texture* tex = m.texture_of(*img);
    if (!tex) return;
    m.apply(tex, img->st);
    const SDL_Rect src{img->frame_x(frame), img->frame_y(frame), img->fw, img->fh};
    const int quarter = quarter_of(m.rot);
    if (m.sx == 1.0f && m.sy == 1.0f && quarter >= 0) {
        // Whole pixels, placed as the overlap test places them.
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const SDL_Rect dst{ix - img->hx, iy - img->hy, img->fw, img->fh};
        if (quarter == 0) {
            SDL_RenderCopy(m.renderer, tex, &src, &dst);
        } else {
            const SDL_Point c{img->hx, img->hy};
            SDL_RenderCopyEx(m.renderer, tex, &src, &dst, quarter * 90.0, &c, SDL_FLIP_NONE);
        }
        return;
    }
    if (m.sx == 0.0f || m.sy == 0.0f) return;
    const float ax = std::fabs(m.sx), ay = std::fabs(m.sy);
    // Frame column u lands at x + (u - hx) * sx before the turn.
    const float left = m.sx > 0 ? x - img->hx * ax : x - (img->fw - img->hx) * ax;
    const float top = m.sy > 0 ? y - img->hy * ay : y - (img->fh - img->hy) * ay;
    const SDL_FRect dst{left, top, img->fw * ax, img->fh * ay};
    const SDL_FPoint c{x - left, y - top};
    const int flip = (m.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m.renderer, tex, &src, &dst, m.rot, &c, static_cast<SDL_RendererFlip>(flip));
}

void Platform::fill_rect(float x, float y, float w, float h) {
    Impl& m = *im_;
    if (!m.renderer) return;
    const SDL_BlendMode bm = m.blend == blend_mask ? SDL_BLENDMODE_NONE : sdl_blend(m.blend);
    const uint8_t a = drawing_alpha(m.blend, m.alpha);
    SDL_SetRenderDrawBlendMode(m.renderer, bm);
    SDL_SetRenderDrawColor(m.renderer, m.color[0], m.color[1], m.color[2], a);
    if (quarter_of(m.rot) == 0 && m.sx == 1.0f && m.sy == 1.0f) {
        const SDL_FRect r{static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), w, h};
        SDL_RenderFillRectF(m.renderer, &r);
        return;
    }
    // Turned or scaled about its top-left corner, like an image with its handle there.
    const double c = cos_deg(m.rot), s = sin_deg(m.rot);
    const double cw = w * m.sx, ch = h * m.sy;
    const double cx[4] = {0, cw, cw, 0}, cy[4] = {0, 0, ch, ch};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {static_cast<float>(x + c * cx[i] - s * cy[i]), static_cast<float>(y + s * cx[i] + c * cy[i])};
        v[i].color = {m.color[0], m.color[1], m.color[2], a};
        v[i].tex_coord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m.renderer, nullptr, v, 4, idx, 6);
}

// ---- overlap

namespace {
const FrameShape* shape_of(Image& img, int frame) {
    auto& s = img.shapes[frame];
    if (!s) {
        BitMask mask(img.fw, img.fh);
        const int ox = img.frame_x(frame), oy = img.frame_y(frame);
        for (int v = 0; v < img.fh; ++v)
            for (int u = 0; u < img.fw; ++u)
                if (img.argb[static_cast<size_t>(oy + v) * img.aw + ox + u]) mask.set(u, v);
        s = std::make_unique<FrameShape>(make_shape(mask));
    }
    return s.get();
}
}  // namespace

bool Platform::images_overlap(ImageId a, int fa, int ax, int ay, ImageId b, int fb, int bx, int by) const {
    Image* ia = im_->image(a);
    Image* ib = im_->image(b);
    if (!ia || !ib || fa < 0 || fb < 0 || fa >= ia->frames || fb >= ib->frames) return false;
    const Placed pa{shape_of(*ia, fa), ax, ay, ia->hx, ia->hy};
    const Placed pb{shape_of(*ib, fb), bx, by, ib->hx, ib->hy};
    return shapes_overlap(pa, pb, im_->rot, im_->sx, im_->sy);
}

}  // namespace zp
