// The plain SDL side of the drawing benchmark, and the pacer's sleep.
#include "platform/bench_hooks.hpp"

#include "platform/impl.hpp"

namespace zp {

// Gives benchmarks the platform's inner state, through which they blit with SDL straight onto its
// surface, read the pacer's sleep and force queued drawing out.
Platform::Impl& Platform::impl() { return *im_; }
const Platform::Impl& Platform::impl() const { return *im_; }

bool plain_sdl_copies(Platform& pf, ImageId id, int frame, int count) {
    Platform::Impl& m = pf.impl();
    Image* img = m.image(id);
    if (!img || !m.surface || frame < 0 || frame >= img->frames) return false;
    // Drawing still queued must reach the surface first, or it would later land over these blits.
    m.drawn();
    // Wraps the image's own pixels without copying, so freeing the surface leaves them alone.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(img->argb.data(), img->aw, img->ah, 32, img->aw * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!src) return false;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect from{img->frame_x(frame), img->frame_y(frame), img->fw, img->fh};
    for (int i = 0; i < count; ++i) {
        // Made anew each time because SDL writes the clipped rectangle back; i = 16 gives (2,
        // 418).
        SDL_Rect to{(i * 37) % 590, (i * 53) % 430, img->fw, img->fh};
        SDL_BlitSurface(src, &from, m.surface, &to);
    }
    SDL_FreeSurface(src);
    return true;
}

double pace_asleep_ms(const Platform& pf) {
    const MonotonicClock& c = pf.impl().pace_clock;
    // Converted before dividing, so part milliseconds survive: 1500 ticks at 1000000 a second give
    // 1.5.
    return static_cast<double>(c.asleep()) * 1000.0 / static_cast<double>(c.per_second());
}

void flush_drawing(Platform& pf) { pf.impl().drawn(); }

}  // namespace zp
