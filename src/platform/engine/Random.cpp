#include "platform/engine/Random.h"

namespace qb {

Random::Random() : gen_(std::random_device{}()) {}

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Draw on a closed grid of 2^24 + 1 points so both ends can come out.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, kSteps)(gen_);
    if (k == kSteps) return b;
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

}  // namespace qb
