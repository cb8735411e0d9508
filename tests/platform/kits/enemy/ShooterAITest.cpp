/*
 * Runs drones against passive targets in a physics world and judges them by their positions, their
 * shot counters and the hits the targets recorded. Each test builds its targets first, hands them
 * to the drones, starts the scene and then advances it at 50 steps a second. The AI steers its
 * object, aims and fires the gun beside it, and damage arrives at the taker found below the
 * target. Between them the tests cover distance keeping, rate and accuracy of fire, cover, change
 * of target and death.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../engine/physics/PhysicsFixture.h"
#include "app/AllTypes.h"
#include "platform/engine/CallResolver.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/kits/enemy/DamageTaker.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/enemy/ShooterAI.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb::test {
namespace {

constexpr int kEnemyLayer = 9;

// Stands in for a player form's damage entry: writes every hit down.
class RecordingTaker : public Component, public DamageTaker {
public:
    struct Hit {
        float amount;
        Vec3 direction;
        Vec3 attackerPosition;
    };
    void ApplyDamage(float amount, Vec3 direction, Vec3 attackerPosition) override {
        hits.push_back({amount, direction, attackerPosition});
    }
    float total() const {
        float t = 0;
        for (const Hit& h : hits) t += h.amount;
        return t;
    }
    std::vector<Hit> hits;
};

// Drones on their own layer over a floor, each with a gun of 4 damage every 0.5 s, holding 8 to 16
// units off their target along the ground; targets carry the damage entry on a child, as a form's
// model does.
class ShooterAITest : public PhysicsFixture {
protected:
    ShooterAITest() {
        registerAllTypes();
        floor();
    }
    // Builds the complete enemy in code, adding the AI last, when the collider, life, gun and
    // Animator are already on the object. The target may be changed later through Retarget.
    ShooterAI& drone(const std::string& name, Vec3 at, SceneObject* target) {
        SceneObject& o = object(name);
        o.setPosition(at);
        o.setLayer(kEnemyLayer);
        o.addComponent<SphereCollider>().setRadius(0.8f);
        o.addComponent<LocationDamage>().hitPoints = 30;
        WeaponLauncher& gun = o.addComponent<WeaponLauncher>();
        // Leaving out the enemies' own layer keeps the drones from stopping their own or each
        // other's shots.
        gun.ignoreLayers = {2, kEnemyLayer};
        WeaponSlot w;
        w.fireInterval = 0.5f;
        w.damage = 4;
        w.range = 30;
        w.muzzle = &object(name + "Muzzle", &o);
        // One unit ahead puts the muzzle outside the drone's own sphere of radius 0.8.
        w.muzzle->setLocalPosition({0, 0, 1});
        gun.weapons = {w};
        Animator& anim = o.addComponent<Animator>();
        anim.parameters = {{"Attacking", AnimatorParameter::Kind::Flag},
                           {"Dying", AnimatorParameter::Kind::Trigger}};
        AnimatorLayer base;
        // A single state without transitions is enough, because the tests look for the Dying
        // trigger in the trace and not for a change of state.
        base.states.resize(1);
        base.states[0].name = "Fly";
        anim.layers = {base};
        ShooterAI& ai = o.addComponent<ShooterAI>();
        ai.target = target;
        return ai;
    }
    SceneObject& target(const std::string& name, Vec3 at, RecordingTaker** taker = nullptr) {
        SceneObject& t = object(name);
        t.setPosition(at);
        // The box is 2 high and centred 1 above the target's position, so that position is its
        // foot. Aim is therefore checked against a point 1 higher.
        SceneObject& model = box(name + "Model", at + Vec3(0, 1, 0), {1, 2, 1}, &t);
        RecordingTaker& r = model.addComponent<RecordingTaker>();
        if (taker) *taker = &r;
        return t;
    }
    // Height is left out because the firing band is measured along the ground; a drone 5 above its
    // target would otherwise seem farther away than it is.
    static float along(const SceneObject& a, const SceneObject& b) {
        Vec3 d = a.position() - b.position();
        d.y = 0;
        return d.length();
    }
};

TEST_F(ShooterAITest, PursuesAndHoldsItsFiringDistanceFromAMovingTarget) {
    SceneObject& wolf = target("wolf", {0, 0, 40});
    ShooterAI& ai = drone("drone", {0, 5, 0}, &wolf);
    start();
    // Starting 40 away, the drone has to close at least 24 units to get inside the outer edge at
    // 16.
    steps(400);  // 8 s
    EXPECT_GE(along(ai.object(), wolf), 8 - 0.3f);
    EXPECT_LE(along(ai.object(), wolf), 16 + 0.3f);
    EXPECT_NEAR(ai.object().position().y, 5, 0.3f) << "heightAboveTarget over a target on the floor";
    const Vec3 held = ai.object().position();
    steps(100);
    EXPECT_LT(distance(ai.object().position(), held), 0.2f) << "within the band it stays put";

    // The target comes right up to it: it backs off to the band's inner edge.
    wolf.setPosition(held + Vec3(2, -5, 0));
    steps(300);
    EXPECT_NEAR(along(ai.object(), wolf), 8, 0.3f);
    const float facing =
        dot(ai.object().forward(), (wolf.position() + Vec3(0, 1, 0) - ai.object().position()).normalized());
    // The cosine of 5 degrees is about 0.996, so its nose may be at most 5 degrees off the middle
    // of the target.
    EXPECT_GT(facing, std::cos(5 * kDeg2Rad)) << "it faces the target";
}

struct ChanceCase {
    float hitChance;
    // Both bounds are inclusive, so {0, 0} demands that no shot lands and {1, 1} that every one
    // does.
    float lowShare, highShare;  // of landed shots, over 60 s
};

TEST_F(ShooterAITest, FiresAtTheGunsIntervalAndLandsAboutItsHitChance) {
    const std::vector<ChanceCase> cases = {{0, 0, 0}, {0.35f, 0.25f, 0.45f}, {1, 1, 1}};
    std::vector<ShooterAI*> ais;
    std::vector<RecordingTaker*> takers;
    for (size_t i = 0; i < cases.size(); ++i) {
        RecordingTaker* taker = nullptr;
        // The pairs stand 100 apart, well beyond the gun's range of 30, so no drone can reach a
        // neighbour's target.
        const Vec3 at(float(i) * 100, 0, 0);
        // At 12 units the target is already inside the band of 8 to 16, so no firing time is lost
        // to an approach.
        SceneObject& t = target("target" + std::to_string(i), at + Vec3(0, 0, 12), &taker);
        ShooterAI& ai = drone("drone" + std::to_string(i), at + Vec3(0, 5, 0), &t);
        ai.hitChance = cases[i].hitChance;
        ais.push_back(&ai);
        takers.push_back(taker);
    }
    start();
    steps(3000);  // 60 s
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("hit chance " + std::to_string(cases[i].hitChance));
        const ShooterAI& ai = *ais[i];
        // 60 s / 0.5 s = 120 shots, with 2 either way for the first and last. A chance of 0.35
        // then means about 42 landed, and the accepted share allows 30 to 54.
        EXPECT_NEAR(ai.shotsFired(), 120, 2) << "one shot each 0.5 s";
        const float share = float(ai.shotsLanded()) / float(ai.shotsFired());
        EXPECT_GE(share, cases[i].lowShare);
        EXPECT_LE(share, cases[i].highShare);
        // The AI's own count must agree with what the target received, so a landed shot is neither
        // lost nor delivered twice.
        ASSERT_EQ(takers[i]->hits.size(), size_t(ai.shotsLanded()));
        EXPECT_FLOAT_EQ(takers[i]->total(), 4.0f * float(ai.shotsLanded()));
        for (const RecordingTaker::Hit& h : takers[i]->hits) {
            EXPECT_NEAR(h.direction.length(), 1, 1e-4f);
            // The target is 12 ahead and its middle 4 below, so the direction's z is near 0.95;
            // 0.5 leaves ample room.
            EXPECT_GT(dot(h.direction, Vec3(0, 0, 1)), 0.5f) << "toward the target";
            EXPECT_LT(distance(h.attackerPosition, ai.object().position()), 1.5f) << "from its muzzle";
        }
    }
}

TEST_F(ShooterAITest, AWallBetweenTakesEveryShot) {
    RecordingTaker* taker = nullptr;
    SceneObject& t = target("wolf", {0, 0, 12}, &taker);
    // The straight line from the drone at height 5 to the target's middle at height 1 crosses z =
    // 6 at about y = 3, well within this wall.
    box("wall", {0, 5, 6}, {4, 10, 0.5f});
    ShooterAI& ai = drone("drone", {0, 5, 0}, &t);
    ai.hitChance = 1;
    // Without speed the drone cannot fly round the wall and gain a clear line.
    ai.steering.speed = 0;
    ai.steering.climbSpeed = 0;
    start();
    steps(500);
    // 500 steps are 10 s, enough for about 20 shots, so it goes on firing although the wall is in
    // the way.
    EXPECT_GT(ai.shotsFired(), 15);
    EXPECT_EQ(ai.shotsLanded(), 0);
    EXPECT_TRUE(taker->hits.empty());
}

TEST_F(ShooterAITest, RetargetTurnsItAndItsShotsToTheNewTarget) {
    RecordingTaker* first = nullptr;
    RecordingTaker* second = nullptr;
    SceneObject& a = target("wolf", {0, 0, 12}, &first);
    SceneObject& b = target("helicopter", {60, 0, 0}, &second);
    ShooterAI& ai = drone("drone", {0, 5, 0}, &a);
    ShooterAI& other = drone("drone2", {-5, 5, 0}, &a);
    ShooterAI& dead = drone("drone3", {5, 5, 0}, &a);
    ai.hitChance = other.hitChance = 1;
    start();
    steps(100);
    EXPECT_EQ(ai.targetTaker(), first) << "found on the target's child";
    ASSERT_GT(first->hits.size(), 0u);

    // By name, as a binding or the headless script does it.
    CallResolver(scene()).call("@drone#ShooterAI", "Retarget", nlohmann::json::array({"@helicopter"})).fire();
    EXPECT_EQ(ai.target, &b);
    EXPECT_EQ(ai.targetTaker(), second);
    // It has to die before RetargetAll, which passes over the dead. Its target stays the wolf, so
    // the unchanged hit count further down also shows that it no longer fires.
    dead.object().getComponent<LocationDamage>()->ApplyDamage(100, {}, {}, nullptr, true, false);
    ShooterAI::RetargetAll(scene(), &b);
    EXPECT_EQ(other.target, &b);
    EXPECT_EQ(dead.target, &a) << "the dead keep what they had";

    const size_t before = first->hits.size();
    // In these 12 s the drone has to cross more than 40 units to bring the new target inside its
    // band.
    steps(600);
    EXPECT_EQ(first->hits.size(), before);
    EXPECT_GT(second->hits.size(), 0u);
    EXPECT_LE(along(ai.object(), b), 16 + 0.3f);

    // A null target is a valid state: the drone keeps flying but neither pursues nor fires.
    ai.Retarget(nullptr);
    const int shots = ai.shotsFired();
    const Vec3 at = ai.object().position();
    steps(100);
    EXPECT_EQ(ai.shotsFired(), shots) << "no target, no fire";
    EXPECT_LT(distance(ai.object().position(), at), 0.5f) << "it hovers";
    EXPECT_FALSE(ai.isAttacking());
}

TEST_F(ShooterAITest, DeathStopsItAndSetsTheDyingTriggerOnce) {
    RecordingTaker* taker = nullptr;
    SceneObject& t = target("wolf", {0, 0, 30}, &taker);
    ShooterAI& ai = drone("drone", {0, 5, 0}, &t);
    ai.hitChance = 1;
    start();
    steps(300);
    ASSERT_TRUE(ai.isAttacking());
    ASSERT_GT(ai.shotsFired(), 0);
    LocationDamage& life = *ai.object().getComponent<LocationDamage>();
    life.ApplyDamage(100, {}, {}, nullptr, true, false);
    // No step has run since the fatal hit, so the AI must learn of the death within the call.
    EXPECT_TRUE(ai.isDead());
    EXPECT_FALSE(ai.isAttacking());
    const int shots = ai.shotsFired();
    const Vec3 at = ai.object().position();
    // A living drone would set off after a target this far away, so the exact match of positions
    // below shows that steering has stopped too.
    t.setPosition({0, 0, 80});
    steps(200);
    EXPECT_EQ(ai.shotsFired(), shots);
    EXPECT_EQ(ai.object().position(), at);
    int dying = 0;
    // Events without a trigger field read as an empty string and are not counted.
    for (const auto& e : traced("anim"))
        if (e.value("trigger", "") == "Dying") ++dying;
    EXPECT_EQ(dying, 1);
    life.ApplyDamage(100, {}, {}, nullptr, true, false);
    EXPECT_EQ(ai.shotsFired(), shots);
}

}  // namespace
}  // namespace qb::test
