// The plain SDL side of the drawing benchmark.
#include "platform/bench_hooks.hpp"

#include "platform/impl.hpp"

namespace zp {

Platform::Impl& Platform::impl() { return *im_; }

bool plain_sdl_copies(Platform& pf, ImageId id, int frame, int count) {
    Platform::Impl& m = pf.impl();
    Image* img = m.image(id);
    if (!img || !m.renderer || frame < 0 || frame >= img->frames) return false;
    // Offscreen drawing never makes the texture: make it here, set up as the
    // drawing state stands.
    if (!img->tex) {
        if (!m.texture_of(*img)) return false;
        m.apply(img->tex, img->st);
    }
    const SDL_Rect src{img->frame_x(frame), img->frame_y(frame), img->fw, img->fh};
    for (int i = 0; i < count; ++i) {
        const SDL_Rect dst{(i * 37) % 590, (i * 53) % 430, img->fw, img->fh};
        SDL_RenderCopy(m.renderer, img->tex, &src, &dst);
    }
    SDL_RenderFlush(m.renderer);
    return true;
}

void flush_drawing(Platform& pf) {
    if (pf.impl().renderer) SDL_RenderFlush(pf.impl().renderer);
}

}  // namespace zp
