// Holding a frame rate against a clock with an absolute deadline (pure code;
// the clock is injected, so tests drive it with a fake one).
#pragma once

#include <cstdint>

namespace zp {

class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual uint64_t now() = 0;
    virtual uint64_t per_second() const = 0;
    // Blocks until the clock reads at least t (it may wake a little late).
    virtual void sleep_until(uint64_t t) = 0;
};

class Pacer {
public:
    Pacer(PaceClock& clock, int rate);
    // Returns at the current frame's deadline; after a stall of more than a
    // few frames it starts afresh instead of racing to catch up.
    void wait();
    void reset() { started_ = false; }

private:
    uint64_t deadline(uint64_t frame) const;

    PaceClock& clock_;
    int rate_;
    bool started_ = false;
    uint64_t anchor_ = 0;
    uint64_t frame_ = 0;
};

// Whether waiting for the vertical blank can go with pacing to `rate`: only
// on a display whose refresh is a whole multiple of it, where the wait after
// each deadline lands on a blank without changing the rate. 0 (unknown) is no.
bool vsync_fits(int refresh_hz, int rate);

}  // namespace zp
