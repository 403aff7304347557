// A small seeded generator (xorshift32) so every scattered star and spark lands the same on every build.
#pragma once

#include <cstdint>

namespace pictures {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform in [low, high), from the top 24 bits so the result is exact in a double.
    double Range(double low, double high) { return low + (high - low) * ((Next() >> 8) / 16777216.0); }

private:
    uint32_t state_;
};

} // namespace pictures
