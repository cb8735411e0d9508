/*
 * Keeps the live particles packed at the front of a preallocated array and steps, then draws, that
 * front part. Emitting writes just past the last live one, and updating fills the gap of a spent
 * one with the last, so an index does not stay with one particle across updates. Drawing changes
 * nothing in the pool; size and colour are worked out from age each time.
 */
#include "app/window/portable/ParticlePool.h"

#include <algorithm>
#include <cmath>

#include "app/window/portable/SceneBatch.h"
#include "platform/engine/render/Mat4.h"

namespace qb {

namespace {
constexpr float kSparkWidth = 0.05f;
constexpr float kSparkStreak = 0.04f;  // seconds of flight a spark's streak shows
// Smoke thins out between these distances from the camera, in puff diameters.
constexpr float kSmokeClear = 3, kSmokeGone = 1.2f;
}  // namespace

// All slots are built here, and the array's size serves as the capacity from then on.
ParticlePool::ParticlePool(size_t capacity) : particles_(capacity) {}

void ParticlePool::emit(const Particle& p) {
    if (count_ == particles_.size()) {
        ++dropped_;
        return;
    }
    particles_[count_++] = p;
}

void ParticlePool::update(float dt) {
    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle takes this slot and has not been stepped yet, so i stays put
            // and the next pass steps it.
            p = particles_[--count_];
            continue;
        }
        p.velocity.y -= p.gravity * dt;
        // The floor at 0 keeps a long step from reversing the flight: drag 3 over 0.5 s would give
        // a factor of -0.5, and stops the particle instead.
        p.velocity *= std::max(0.0f, 1 - p.drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
}

// The seed starts non-zero and these shifts never turn a non-zero state into zero, where the
// sequence would stick.
float ParticlePool::random() {
    // xorshift32
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly; divided by 2^24 they stay below 1.
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticlePool::randomInBall() {
    for (;;) {
        const Vec3 v{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
        // Points of the cube outside the ball are thrown away, which keeps the spread even; about
        // half are kept, so the loop soon ends.
        if (v.sqrLength() <= 1) return v;
    }
}

float ParticlePool::sizeAt(const Particle& p) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return p.startSize + (p.endSize - p.startSize) * t;
}

Color ParticlePool::colorAt(const Particle& p) {
    return lerp(p.startColor, p.endColor, p.age / p.life);
}

void ParticlePool::addTo(SceneBatch& batch) const {
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const float size = sizeAt(p);
        const Color c = colorAt(p);
        switch (p.kind) {
            case Particle::Kind::Spark: {
                const float speed = p.velocity.length();
                // A spark almost at rest has no usable direction to divide out, so it is not
                // drawn.
                if (speed < 1e-3f) break;
                const Mat4 w = Mat4::trs(p.position, Quat::lookRotation(p.velocity / speed), Vec3::one());
                batch.add(MeshRenderer::Shape::Box, w,
                          {kSparkWidth * size, kSparkWidth * size,
                           std::max(speed * kSparkStreak, kSparkWidth) * size},
                          c);
                break;
            }
            case Particle::Kind::Glow:
                batch.add(MeshRenderer::Shape::Sphere, Mat4::translation(p.position), {size, size, size}, c);
                break;
            case Particle::Kind::Smoke: {
                // A puff about to engulf the camera would cover the screen with blending, the one
                // thing a software renderer pays dearly for: it thins away first.
                const float near = (p.position - batch.eye()).length() / size;
                // Full opacity from 3 diameters away, none at 1.2 or nearer. A puff of size 2 at
                // distance 4.2 is 2.1 diameters off: 0.9 / 1.8 halves its alpha.
                const float a =
                    c.a * std::clamp((near - kSmokeGone) / (kSmokeClear - kSmokeGone), 0.0f, 1.0f);
                if (a <= 0) break;
                batch.addTranslucent(MeshRenderer::Shape::Sphere, Mat4::translation(p.position),
                                     {size, size, size}, {c.r, c.g, c.b, a});
                break;
            }
        }
    }
}

}  // namespace qb
