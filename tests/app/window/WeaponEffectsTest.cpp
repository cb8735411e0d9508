/*
 * Feeds weapon events, enemy deaths and missile movement to WeaponEffects and checks the marks and
 * particles that come out. The first tests hand events straight to add, move time on with age and
 * read the result from marks or from a SceneBatch filled by addTo. The scene tests go through
 * update instead, which finds the launchers, enemies and missiles in the running scene and reads
 * what they did since the last call. There, what a test changes shows only after the next update.
 */
#include <gtest/gtest.h>

#include "../../platform/engine/EngineFixture.h"
#include "app/AllTypes.h"
#include "app/window/portable/SceneBatch.h"
#include "app/window/portable/WeaponEffects.h"
#include "platform/engine/SceneLoader.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/weapons/HomingMissile.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb::test {
namespace {

using Kind = WeaponEffects::Kind;
using Shape = MeshRenderer::Shape;

WeaponEvent shot(Vec3 from, Vec3 to) {
    return {WeaponEvent::Kind::Shot, 0, from, to, nullptr, 0};
}
// An explosion has one place, so both end points get it; the radius is the size its sphere grows
// to.
WeaponEvent blast(Vec3 at, float radius) {
    return {WeaponEvent::Kind::Explosion, 0, at, at, nullptr, radius};
}

// The four marks are the shot's tracer and flash, the launch's flash and the blast. The steps then
// expect flashes to go first, the tracer next and the blast last.
TEST(WeaponEffectsTest, EachKindLastsItsOwnTime) {
    WeaponEffects fx;
    fx.add(shot({0, 1, 0}, {0, 1, 10}));
    fx.add({WeaponEvent::Kind::MissileLaunch, 1, {2, 0, 0}, {2, 0, 0}, nullptr, 0});
    fx.add(blast({5, 0, 5}, 3));
    ASSERT_EQ(fx.marks().size(), 4u);  // a shot leaves a tracer and a flash

    const struct {
        // Time since the events were added, not since the previous step; it has to rise from row
        // to row.
        float at;
        size_t left;
    } steps[] = {
        {WeaponEffects::kFlashLife * 0.5f, 4},
        {WeaponEffects::kFlashLife + 0.001f, 2},  // both flashes gone
        {WeaponEffects::kTracerLife + 0.001f, 1},
        {WeaponEffects::kBlastLife - 0.01f, 1},
        {WeaponEffects::kBlastLife + 0.001f, 0},
    };
    float now = 0;
    for (const auto& s : steps) {
        // The age call takes elapsed time, so the step's absolute time is turned into the
        // difference from the last one.
        fx.age(s.at - now);
        now = s.at;
        EXPECT_EQ(fx.marks().size(), s.left) << "at " << s.at;
    }
    ASSERT_TRUE(fx.marks().empty());
}

TEST(WeaponEffectsTest, TracerSpansTheShotAndBlastsGrow) {
    WeaponEffects fx;
    fx.add(shot({0, 1, 0}, {0, 1, 10}));
    fx.add(blast({5, 0, 5}, 2));
    SceneBatch batch;
    fx.addTo(batch);
    ASSERT_EQ(batch.instances(Shape::Box).size(), 1u);
    // The matrix is stored by rows, so elements 3, 7 and 11 are the position: a shot from z 0 to z
    // 10 is centred at 5 with a half length of 5.
    const ShapeInstance& tracer = batch.instances(Shape::Box)[0];
    // Centred between the ends, half as long as the shot along its own z.
    EXPECT_NEAR(tracer.model[3], 0, 1e-4f);
    EXPECT_NEAR(tracer.model[7], 1, 1e-4f);
    EXPECT_NEAR(tracer.model[11], 5, 1e-4f);
    EXPECT_NEAR(tracer.half[2], 5, 1e-4f);
    EXPECT_LT(tracer.half[0], 0.1f);
    EXPECT_EQ(tracer.color[3], 1.0f);  // unlit

    ASSERT_EQ(batch.instances(Shape::Sphere).size(), 2u);  // the flash and the blast
    // The second sphere is taken to be the blast, since the shot and its flash were added first.
    const float early = batch.instances(Shape::Sphere)[1].half[0];
    // At 0.6 of the blast's life the flash has run out, which leaves one sphere, and the blast is
    // past the half where it stops growing.
    fx.age(WeaponEffects::kBlastLife * 0.6f);
    SceneBatch later;
    fx.addTo(later);
    ASSERT_EQ(later.instances(Shape::Sphere).size(), 1u);
    EXPECT_GT(later.instances(Shape::Sphere)[0].half[0], early);
    EXPECT_NEAR(later.instances(Shape::Sphere)[0].half[0], 2, 1e-4f);  // full size from half its life
}

TEST(WeaponEffectsTest, SteadyFireKeepsItsStorage) {
    WeaponEffects fx;
    auto fire = [&] {
        for (int i = 0; i < 8; ++i) fx.add(shot({0, 0, 0}, {0, 0, float(i + 1)}));
        fx.age(1.0f / 60);
    };
    // Ten frames of warm-up let the list reach its steady size; from then on an unchanged address
    // and capacity show that expired marks make room for new ones without reallocation.
    for (int i = 0; i < 10; ++i) fire();
    const WeaponEffects::Mark* storage = fx.marks().data();
    const size_t capacity = fx.marks().capacity();
    for (int i = 0; i < 200; ++i) fire();
    EXPECT_EQ(fx.marks().data(), storage);
    EXPECT_EQ(fx.marks().capacity(), capacity);
}

class WeaponEffectsSceneTest : public EngineFixture {
protected:
    // The spawn test names its component by a string in JSON, which needs the types registered
    // first.
    WeaponEffectsSceneTest() { registerAllTypes(); }
};

// The launchers are found once, spawned ones join, and a new scene starts clean.
TEST_F(WeaponEffectsSceneTest, ReadsTheLaunchersOfTheSceneAndItsSpawns) {
    object("turret").addComponent<WeaponLauncher>();
    SceneObject& off = object("parked");
    off.setActive(false);
    off.addComponent<WeaponLauncher>();
    start();
    run(1);

    WeaponEffects fx;
    fx.update(scene(), kFrame);
    EXPECT_EQ(fx.launcherCount(), 2u);  // inactive ones count: they may wake later

    scene().find("turret")->getComponent<WeaponLauncher>()->report(blast({1, 2, 3}, 1));
    fx.update(scene(), kFrame);
    ASSERT_EQ(fx.marks().size(), 1u);
    EXPECT_EQ(fx.marks()[0].kind, Kind::Blast);
    run(1);
    // The blast is still showing, so the count stays at one; reading its event twice would make
    // two.
    fx.update(scene(), kFrame);  // last frame's events are not read again
    EXPECT_EQ(fx.marks().size(), 1u);

    SceneTemplate drone;
    drone.name = "drone";
    drone.root = nlohmann::json::parse(R"({"name": "drone", "components": [{"type": "WeaponLauncher"}]})");
    SceneObject& spawned = scene().spawn(drone, {0, 5, 0}, Quat{});
    fx.update(scene(), kFrame);
    EXPECT_EQ(fx.launcherCount(), 3u);
    spawned.getComponent<WeaponLauncher>()->report(shot({0, 5, 0}, {0, 0, 0}));
    fx.update(scene(), kFrame);
    // The earlier blast plus the new shot's tracer and flash.
    EXPECT_EQ(fx.marks().size(), 3u);

    engine().scenes().adopt(std::make_unique<Scene>(engine(), "Next"));
    // The scene is asked for again here, so this update gets the adopted one and drops the
    // launchers and marks of the old.
    fx.update(scene(), kFrame);
    EXPECT_EQ(fx.launcherCount(), 0u);
    EXPECT_TRUE(fx.marks().empty());
}

size_t countKind(const ParticlePool& pool, Particle::Kind kind) {
    size_t n = 0;
    // Live particles fill the pool from index 0 up to live(), so the loop stops there.
    for (size_t i = 0; i < pool.live(); ++i) n += pool[i].kind == kind;
    return n;
}

// An enemy bursts once, where it died, also when its death comes in the same frame as a spawn that
// makes the effects gather the scene again.
TEST_F(WeaponEffectsSceneTest, AnEnemyBurstsOnceWhenItDies) {
    SceneObject& drone = object("drone");
    drone.setPosition({3, 6, 9});
    auto& hp = drone.addComponent<LocationDamage>();
    SceneObject& other = object("other");
    auto& otherHp = other.addComponent<LocationDamage>();
    start();
    run(1);
    WeaponEffects fx;
    // The first update meets both enemies alive, so the later deaths count as changes.
    fx.update(scene(), kFrame);
    EXPECT_EQ(fx.particles().live(), 0u);

    hp.ApplyDamage(1000, {}, {}, nullptr, true, false);
    fx.update(scene(), kFrame);
    const size_t burst = fx.particles().live();
    EXPECT_GT(countKind(fx.particles(), Particle::Kind::Spark), 10u);
    EXPECT_GT(countKind(fx.particles(), Particle::Kind::Smoke), 5u);
    EXPECT_GT(countKind(fx.particles(), Particle::Kind::Glow), 0u);
    for (size_t i = 0; i < burst; ++i) EXPECT_LT((fx.particles()[i].position - Vec3(3, 6, 9)).length(), 2);
    fx.update(scene(), kFrame);
    // At most, not equal, because particles may expire during the frame.
    EXPECT_LE(fx.particles().live(), burst);  // not again

    otherHp.ApplyDamage(1000, {}, {}, nullptr, true, false);
    SceneTemplate t;
    t.name = "late";
    t.root = nlohmann::json::parse(R"({"name": "late"})");
    scene().spawn(t, {0, 0, 0}, Quat{});
    // With no time passing no particle can expire in this update, so a count above the first burst
    // has to come from the second enemy.
    fx.update(scene(), 0);
    EXPECT_GT(fx.particles().live(), burst);
}

TEST_F(WeaponEffectsSceneTest, MissilesLeaveEvenlySpacedSmoke) {
    SceneObject& m = object("missile");
    auto& missile = m.addComponent<HomingMissile>();
    // The missile stands still by itself, so the distance flown is exactly what the test sets.
    missile.speed = 0;
    missile.lifetime = 100;
    start();
    run(1);
    WeaponEffects fx;
    // This records the starting point; smoke needs an earlier position to measure from.
    fx.update(scene(), 0);
    EXPECT_EQ(fx.particles().live(), 0u);
    for (int i = 1; i <= 10; ++i) {
        m.setPosition({0, 0, 0.3f * static_cast<float>(i)});
        // Steps of 0.3 need not match the spacing, so distance left over from one update has to
        // carry into the next. Zero time keeps earlier puffs alive to be counted.
        fx.update(scene(), 0);
    }
    // Three units flown: one puff each trail spacing, whatever the step.
    const auto puffs = static_cast<size_t>(3.0f / WeaponEffects::kTrailSpacing);
    EXPECT_EQ(countKind(fx.particles(), Particle::Kind::Smoke), puffs);

    m.setPosition({0, 0, 500});  // set down elsewhere: no smoke along the jump
    fx.update(scene(), 0);
    EXPECT_EQ(countKind(fx.particles(), Particle::Kind::Smoke), puffs);
}

}  // namespace
}  // namespace qb::test
