// Degree trigonometry that is exact at quarter turns, and our own seeded
// generator, so every run and every compiler gives the same numbers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/platform.hpp"

namespace zp {

namespace {

// The angle reduced to [0, 360); fmod is exact, so whole turns never leak in.
double reduce_deg(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    if (r >= 360.0) r -= 360.0;  // a tiny negative input rounds up to 360
    return r;
}

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

double sin_deg(double deg) {
    const double r = reduce_deg(deg);
    if (r == 0.0 || r == 180.0) return 0.0;
    if (r == 90.0) return 1.0;
    if (r == 270.0) return -1.0;
    return std::sin(r * std::numbers::pi / 180.0);
}

double cos_deg(double deg) {
    const double r = reduce_deg(deg);
    if (r == 90.0 || r == 270.0) return 0.0;
    if (r == 0.0) return 1.0;
    if (r == 180.0) return -1.0;
    return std::cos(r * std::numbers::pi / 180.0);
}

Rng::Rng() { seed(0x5A4E5450u); }

void Rng::seed(uint32_t s) {
    uint64_t x = s;
    s_[0] = splitmix64(x);
    s_[1] = splitmix64(x);
    if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;  // xoroshiro's one forbidden state
}

// xoroshiro128+
uint64_t Rng::next_u64() {
    const uint64_t s0 = s_[0];
    uint64_t s1 = s_[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s_[1] = rotl(s1, 37);
    return result;
}

double Rng::rnd(double a, double b) {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double u = static_cast<double>(next_u64() >> 11) * 0x1.0p-53;  // [0, 1)
    const double r = lo + u * (hi - lo);
    // Rounding can land on the upper bound; the rules never let it.
    if (r >= hi && hi > lo) return std::nextafter(hi, lo);
    return r;
}

}  // namespace zp
