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
    virtual void sleep(uint64_t ticks) = 0;  // coarse: may overshoot a little
    virtual void spin() = 0;                 // one short step of a busy wait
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

}  // namespace zp
