#include <gtest/gtest.h>

#include "app/window/portable/ParticlePool.h"
#include "app/window/portable/SceneBatch.h"

namespace qb::test {
namespace {

using Shape = MeshRenderer::Shape;

Particle spark(Vec3 at, Vec3 velocity, float life) {
    Particle p;
    p.kind = Particle::Kind::Spark;
    p.position = at;
    p.velocity = velocity;
    p.life = life;
    return p;
}

// The pool is the whole budget: a burst larger than it is cut short, never grown, and room comes
// back as particles die.
TEST(ParticlePool, NeverGrowsDropsWhenFullAndFreesSpentParticles) {
    ParticlePool pool(8);
    const Particle* storage = &pool[0];
    for (int i = 0; i < 12; ++i) pool.emit(spark({}, {1, 0, 0}, i < 4 ? 0.1f : 1.0f));
    EXPECT_EQ(pool.live(), 8u);
    EXPECT_EQ(pool.dropped(), 4u);
    EXPECT_EQ(pool.capacity(), 8u);
    EXPECT_EQ(&pool[0], storage);

    pool.update(0.2f);  // the four short ones are spent
    EXPECT_EQ(pool.live(), 4u);
    for (size_t i = 0; i < pool.live(); ++i) EXPECT_EQ(pool[i].life, 1.0f);
    pool.emit(spark({}, {}, 1));
    EXPECT_EQ(pool.live(), 5u);
    EXPECT_EQ(&pool[0], storage);
    pool.clear();
    EXPECT_EQ(pool.live(), 0u);
}

TEST(ParticlePool, ParticlesFallSlowAndChangeOverTheirLife) {
    ParticlePool pool(4);
    Particle p = spark({0, 10, 0}, {2, 0, 0}, 2);
    p.gravity = 10;
    p.startSize = 1;
    p.endSize = 3;
    p.startColor = {1, 1, 1, 1};
    p.endColor = {0, 0, 0, 0};
    pool.emit(p);
    Particle slowed = spark({}, {4, 0, 0}, 2);
    slowed.drag = 1;
    pool.emit(slowed);
    for (int i = 0; i < 60; ++i) pool.update(1.0f / 60);
    const Particle& a = pool[0];
    EXPECT_NEAR(a.velocity.y, -10, 1e-3f);
    EXPECT_LT(a.position.y, 10 - 4);  // about 5 down after a second under 10 units/s²
    EXPECT_GT(a.position.y, 10 - 6);
    EXPECT_NEAR(a.position.x, 2, 1e-3f);
    EXPECT_NEAR(ParticlePool::sizeAt(a), 2, 1e-3f);
    EXPECT_NEAR(ParticlePool::colorAt(a).r, 0.5f, 1e-3f);
    EXPECT_NEAR(ParticlePool::colorAt(a).a, 0.5f, 1e-3f);
    EXPECT_LT(pool[1].velocity.x, 4 * 0.4f);  // drag of 1 a second takes most of it in a second
    EXPECT_GT(pool[1].velocity.x, 0);
}

TEST(ParticlePool, RandomStaysInRange) {
    ParticlePool pool(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float r = pool.random();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        ASSERT_LE(pool.randomInBall().sqrLength(), 1);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

// Sparks and glows are solid and unlit; smoke is see-through, its alpha its opacity.
TEST(ParticlePool, EachKindGoesToItsShapeAndPass) {
    ParticlePool pool(4);
    pool.emit(spark({1, 2, 3}, {0, 0, 10}, 1));
    Particle glow = spark({4, 5, 6}, {}, 1);
    glow.kind = Particle::Kind::Glow;
    pool.emit(glow);
    Particle smoke = spark({7, 8, 9}, {}, 1);
    smoke.kind = Particle::Kind::Smoke;
    smoke.startColor = smoke.endColor = {0.5f, 0.5f, 0.5f, 0.4f};
    pool.emit(smoke);
    SceneBatch batch;
    pool.addTo(batch);
    ASSERT_EQ(batch.instances(Shape::Box).size(), 1u);
    const ShapeInstance& rod = batch.instances(Shape::Box)[0];
    EXPECT_GT(rod.half[2], rod.half[0]);  // streaked along its flight
    EXPECT_EQ(rod.color[3], 1.0f);
    ASSERT_EQ(batch.instances(Shape::Sphere).size(), 1u);
    EXPECT_NEAR(batch.instances(Shape::Sphere)[0].model[3], 4, 1e-5f);
    ASSERT_EQ(batch.translucent(Shape::Sphere).size(), 1u);
    EXPECT_NEAR(batch.translucent(Shape::Sphere)[0].model[11], 9, 1e-5f);
    EXPECT_NEAR(batch.translucent(Shape::Sphere)[0].color[3], 0.4f, 1e-5f);
}

// Smoke about to engulf the camera (at the origin until a batch is built) thins away instead of
// covering the screen.
TEST(ParticlePool, SmokeThinsAwayNearTheCamera) {
    ParticlePool pool(4);
    for (float z : {0.5f, 2.0f, 10.0f}) {
        Particle smoke = spark({0, 0, z}, {}, 1);
        smoke.kind = Particle::Kind::Smoke;
        smoke.startColor = smoke.endColor = {0.5f, 0.5f, 0.5f, 0.6f};
        pool.emit(smoke);
    }
    SceneBatch batch;
    pool.addTo(batch);
    const auto& puffs = batch.translucent(Shape::Sphere);
    ASSERT_EQ(puffs.size(), 2u);  // the one around the camera is not drawn at all
    EXPECT_NEAR(puffs[0].model[11], 2, 1e-5f);
    EXPECT_GT(puffs[0].color[3], 0);
    EXPECT_LT(puffs[0].color[3], 0.6f);
    EXPECT_NEAR(puffs[1].color[3], 0.6f, 1e-5f);
}

}  // namespace
}  // namespace qb::test
