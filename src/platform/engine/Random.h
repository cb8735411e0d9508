#pragma once
// The engine's shared random generator. Unseeded runs differ; `--seed` makes a run reproducible.
#include <cstdint>
#include <random>

namespace qb {

class Random {
public:
    Random();
    void seed(uint64_t s) { gen_.seed(s); }
    // Uniform in [a, b], both ends possible.
    float range(float a, float b);
    // Uniform in [a, b): b is never drawn; returns a when b <= a.
    int range(int a, int b);
    // Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace qb
