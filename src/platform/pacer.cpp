// Deadlines count whole frames from an anchor, so no rounding drift builds up.
#include "platform/pacer.hpp"

namespace zp {

namespace {
// A frame loop calls wait() once per frame: the first call sets the anchor, later ones sleep until
// deadline() or re-anchor when far behind.
constexpr uint64_t stall_frames = 3;
}

Pacer::Pacer(PaceClock& clock, int rate) : clock_(clock), rate_(rate > 0 ? rate : 60) {}

uint64_t Pacer::deadline(uint64_t frame) const {
    const uint64_t ps = clock_.per_second();
    const uint64_t r = static_cast<uint64_t>(rate_);
    // Whole seconds are split off so the product stays small: at 1000 ticks a second and rate 60,
    // frame 61 falls 1000 + 16 ticks after the anchor.
    return anchor_ + (frame / r) * ps + (frame % r) * ps / r;
}

void Pacer::wait() {
    const uint64_t now = clock_.now();
    if (!started_) {
        started_ = true;
        anchor_ = now;
        frame_ = 0;
        return;
    }
    ++frame_;
    const uint64_t due = deadline(frame_);
    const uint64_t period = clock_.per_second() / static_cast<uint64_t>(rate_);
    if (now > due + stall_frames * period) {
        anchor_ = now;
        frame_ = 0;
        return;
    }
    if (now < due) clock_.sleep_until(due);
}

bool vsync_fits(int refresh_hz, int rate) { return rate > 0 && refresh_hz > 0 && refresh_hz % rate == 0; }

}  // namespace zp
