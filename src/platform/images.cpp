// Images (frames in one atlas, black = transparent), the drawing state, and
// drawing frames and rectangles under it; the overlap test over the frames.
#include <algorithm>
#include <cmath>

#include "platform/impl.hpp"

namespace zp {

namespace {

constexpr int atlas_limit = 2048;  // atlas rows stay a few kilobytes long

uint8_t to_byte(float a) { return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Mask and solid ignore the drawing alpha: a masked pixel is either drawn
// whole or not at all.
static uint8_t drawing_alpha(int mode, float a) {
    return mode == blend_alpha || mode == blend_additive ? to_byte(a) : 255;
}

BlitTarget Platform::Impl::target() const {
    if (!surface) return {};
    return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

BlitTarget Platform::Impl::drawn() const {
    const BlitTarget t = target();
    queue.flush(t);
    return t;
}

// Mask is blending over pixels whose alpha is 0 or 255; 5 is SDL's modulate.
BlitInk Platform::Impl::ink() const {
    BlitInk k;
    switch (blend) {
        case blend_solid: k.op = BlitOp::none; break;
        case blend_additive: k.op = BlitOp::add; break;
        case 5: k.op = BlitOp::mod; break;
        default: k.op = BlitOp::blend; break;
    }
    k.r = color[0], k.g = color[1], k.b = color[2];
    k.a = drawing_alpha(blend, alpha);
    return k;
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
    im_->drawn();  // draws still to be made read the frame as it was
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
    img->shapes[frame].reset();
    img->runs[frame] = {};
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

float Platform::scale_x() const { return im_->sx; }
float Platform::scale_y() const { return im_->sy; }

// ---- drawing

// Placed as the overlap test places frames: the handle at the truncated point.
void Platform::draw_image(ImageId id, float x, float y, int frame) {
    Impl& m = *im_;
    Image* img = m.image(id);
    if (!img || frame < 0 || frame >= img->frames || !m.surface) return;
    if (m.sx == 0.0f || m.sy == 0.0f) return;
    const BlitFrame f{&img->argb[static_cast<size_t>(img->frame_y(frame)) * img->aw + img->frame_x(frame)],
                      img->aw, img->fw, img->fh, img->hx, img->hy, &img->runs[frame], false};
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (m.sx == 1.0f && m.sy == 1.0f && quarter_of(m.rot) == 0) {
        m.queue.upright(f, ix - img->hx, iy - img->hy, m.ink());
    } else {
        m.queue.mapped(f, ix, iy, m.rot, m.sx, m.sy, m.ink(), true);
    }
}

void Platform::fill_rect(float x, float y, float w, float h) {
    Impl& m = *im_;
    if (!m.surface) return;
    BlitInk k = m.ink();
    if (m.blend == blend_mask) k.op = BlitOp::none;  // a rectangle has no clear pixels to leave out
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    if (quarter_of(m.rot) == 0 && m.sx == 1.0f && m.sy == 1.0f) return m.queue.fill(ix, iy, iw, ih, k);
    // Turned or scaled about its top-left corner, like an image with its
    // handle there: rare enough to draw at once, after what came before,
    // through an opaque frame made for it.
    if (iw <= 0 || ih <= 0 || static_cast<int64_t>(iw) * ih > int64_t{1} << 22) return;
    const std::vector<uint32_t> solid(static_cast<size_t>(iw) * ih, 0xFFFFFFFFu);
    const BlitFrame f{solid.data(), iw, iw, ih, 0, 0, nullptr};
    blit_mapped(m.drawn(), f, ix, iy, m.rot, m.sx, m.sy, k);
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
