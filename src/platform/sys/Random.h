#pragma once
// The program's one source of random numbers (automatic construction, busy indicator).
// Tests seed it so that a run is repeatable; the program seeds it from the clock.

#include <cstdint>
#include <random>

namespace dd::sys {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // Like VB's Rnd: a number in [0, 1).
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

// The shared generator; seeded from the clock at start-up unless a test seeds it.
Random& random();

}  // namespace dd::sys
