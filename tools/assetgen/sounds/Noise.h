// Seeded white noise, so every build of the sounds comes out bit for bit the same.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next(); // uniform in [-1, 1)

private:
    uint32_t state_;
};
