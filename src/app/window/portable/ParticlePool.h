#pragma once
// A fixed pool of short-lived particles for blasts and smoke trails: sparks that fly and fall,
// glowing balls that swell and fade, smoke that rises, spreads and thins. The pool never grows:
// once full, new particles are dropped until old ones die out, so a busy fight costs no
// allocation and no more drawing than the pool holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace qb {

class SceneBatch;

struct Particle {
    enum class Kind { Spark, Glow, Smoke };
    Kind kind = Kind::Smoke;
    Vec3 position, velocity;
    float life = 1;  // unscaled seconds
    float startSize = 1, endSize = 1;
    Color startColor, endColor;  // smoke's alpha is its opacity
    float gravity = 0;           // units per second², downward
    float drag = 0;              // fraction of the speed lost per second
    float age = 0;
};

class ParticlePool {
public:
    explicit ParticlePool(size_t capacity);

    // Dropped when the pool is full.
    void emit(const Particle& p);
    // Ages, moves and slows every particle, and lets go of the spent ones.
    void update(float dt);
    void clear() { count_ = 0; }
    // Sparks as thin emissive rods along their flight, glows as emissive balls, smoke as see-through
    // balls.
    void addTo(SceneBatch& batch) const;

    size_t live() const { return count_; }
    size_t capacity() const { return particles_.size(); }
    size_t dropped() const { return dropped_; }
    const Particle& operator[](size_t i) const { return particles_[i]; }

    // Uniform in [0, 1): a small generator of its own, so effects need no shared state.
    float random();
    // Uniform in the unit ball.
    Vec3 randomInBall();

    // A particle's size and colour at its age.
    static float sizeAt(const Particle& p);
    static Color colorAt(const Particle& p);

private:
    std::vector<Particle> particles_;  // the live ones first
    size_t count_ = 0;
    size_t dropped_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace qb
