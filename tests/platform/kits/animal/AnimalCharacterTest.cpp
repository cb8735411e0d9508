// The animal character kit on a flat field: walking, running and turning by its input, the jump's
// arc, attacks, hits through the defense and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../../engine/TempDir.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/kits/animal/AnimalCharacter.h"
#include "platform/kits/animal/AnimalInput.h"
#include "platform/kits/enemy/DamageTaker.h"

namespace qb::test {
namespace {

// The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the capsule's
// lower end (centre 0.5, height 1) also starts. Bite lasts 0.5 s and returns to Idle on its own,
// while Dead can be entered from any state and has no way out. The tests' expected numbers come
// from the values in this text, so a change here has to be carried into them.
constexpr const char* kScene = R"({ "objects": [
  { "name": "floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
  { "name": "fox", "position": [0, 0, 0],
    "components": [
      { "type": "CharacterCapsule", "center": [0, 0.5, 0], "radius": 0.3, "height": 1 },
      { "type": "Animator",
        "parameters": [ {"name": "Bite", "kind": "trigger"}, {"name": "Jump", "kind": "trigger"},
                        {"name": "Hit", "kind": "trigger"}, {"name": "Death", "kind": "trigger"} ],
        "layers": [ { "name": "Base", "entry": "Idle",
          "states": [ {"name": "Idle"}, {"name": "Bite", "length": 0.5}, {"name": "Dead"} ],
          "transitions": [ {"from": "Idle", "to": "Bite", "trigger": "Bite"},
                           {"from": "Bite", "to": "Idle", "exitTime": true},
                           {"from": "*", "to": "Dead", "trigger": "Death"} ] } ] },
      { "type": "AnimalInput", "horizontalAxis": "FoxX", "verticalAxis": "FoxY" },
      { "type": "AnimalCharacter", "walkSpeed": 2, "runSpeed": 5, "runFrom": 0.8, "turnSpeed": 90,
        "gravity": 20, "jumpHeight": 1.25, "attackTriggers": ["Bite"], "attackStates": ["Bite"],
        "life": 30, "defense": 5, "damageDelay": 0.5 } ] }
] })";

class AnimalCharacterTest : public testing::Test {
protected:
    // With a fixed step, 60 frames make one second, so a speed per second can be read directly as
    // the distance covered by run(60).
    static constexpr float kFrame = 1.0f / 60;

    // The types are registered and the scene file is written before the load, because the scene
    // names its components by type and is read from the temporary assets directory.
    void SetUp() override {
        registerAllTypes();
        dir_.write("assets/scenes/Field.json", kScene);
        EngineOptions o;
        o.assetsDir = dir_.path() / "assets";
        o.dataDir = dir_.path() / "data";
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("Field");
        fox_ = engine_->scene()->find("fox");
        animal_ = fox_->getComponent<AnimalCharacter>();
        run(10);  // settles on the floor
    }
    // Game time advances only here, so whatever a test checks between two calls happened inside
    // the calls it made, with no frame in between.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
    }
    // The axis names match those given to the fox's AnimalInput in the scene. Both axes are set
    // together, so nothing is left over from an earlier push.
    void stick(float x, float y) {
        engine_->input().setAxis("FoxX", x);
        engine_->input().setAxis("FoxY", y);
    }

    // Members are destroyed in reverse order, so the engine goes before the directory it works in.
    // The two raw pointers refer to objects of the loaded scene and own nothing.
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    SceneObject* fox_ = nullptr;
    AnimalCharacter* animal_ = nullptr;
};

TEST_F(AnimalCharacterTest, WalksRunsAndTurnsByItsStick) {
    // The distances follow from the scene's speeds: half a stick is under runFrom (0.8), so it
    // gives 0.5 * walkSpeed 2 = 1 unit in a second, and a full stick gives runSpeed 5. Sideways,
    // turnSpeed 90 makes a quarter turn.
    struct Case {
        const char* what;
        float x, y;
        float forward, yaw;  // after one second
    } cases[] = {
        {"half stick walks", 0, 0.5f, 1, 0},
        {"full stick runs", 0, 1, 5, 0},
        {"back stick walks backwards", 0, -0.5f, -1, 0},
        {"sideways stick turns on the spot", 1, 0, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the settled height and resets only the place on the ground. With the yaw back at
        // 0, forward is +z again, which the distance check relies on.
        fox_->setPosition({0, fox_->position().y, 0});
        fox_->setEulerAngles({0, 0, 0});
        stick(c.x, c.y);
        run(60);
        stick(0, 0);
        EXPECT_NEAR(fox_->position().z, c.forward, 1e-3f);
        EXPECT_NEAR(wrapAngle(fox_->eulerAngles().y), c.yaw, 1e-2f);
    }
}

TEST_F(AnimalCharacterTest, JumpRisesToItsHeightAndLands) {
    const float ground = fox_->position().y;
    ASSERT_TRUE(animal_->jump());
    // No frame has run since the first jump, so the refusal must take effect within the call
    // itself.
    EXPECT_FALSE(animal_->jump()) << "not twice in the air";
    float top = ground;
    while (animal_->jumping()) {
        run(1);
        top = std::max(top, fox_->position().y);
    }
    // The height is sampled once a frame and the true peak can fall between two samples, hence the
    // tolerance.
    EXPECT_NEAR(top - ground, 1.25f, 0.05f);
    EXPECT_NEAR(fox_->position().y, ground, 0.1f) << "back on the floor, within the capsule's skin";
    EXPECT_TRUE(animal_->jump()) << "again once landed";
}

TEST_F(AnimalCharacterTest, AnAttackHoldsOffJumpsAndAttacksUntilItsStateEnds) {
    ASSERT_TRUE(animal_->attack());
    EXPECT_FALSE(animal_->attack()) << "trigger still waiting";
    // The attack call only sets the trigger; the Animator needs a frame to move from Idle to Bite,
    // and then the state itself marks the attack.
    run(1);
    EXPECT_TRUE(animal_->attacking());
    EXPECT_FALSE(animal_->jump());
    // Bite's 0.5 s is 30 frames, and one more leaves room for the transition back to Idle.
    run(31);
    EXPECT_FALSE(animal_->attacking());
    EXPECT_TRUE(animal_->attack());
}

TEST_F(AnimalCharacterTest, HitsLoseTheDefenseReactForTheDelayAndKill) {
    // The damage of 3 is less than the defense of 5, so no life is lost, yet the reaction still
    // starts.
    animal_->getDamaged({}, 3);
    EXPECT_FLOAT_EQ(animal_->life, 30) << "a hit below the defense never heals";
    EXPECT_TRUE(animal_->isTakingDamage);
    EXPECT_FALSE(animal_->jump()) << "no commands while hurt";
    animal_->getDamaged({}, 20);
    EXPECT_FLOAT_EQ(animal_->life, 30) << "ignored during the reaction";
    // The damageDelay of 0.5 s is 30 frames; the 31st puts the time clearly past it, so the next
    // hit counts.
    run(31);
    EXPECT_FALSE(animal_->isTakingDamage);
    animal_->getDamaged({1, 0, 0}, 20);
    // 20 - 5 = 15 is lost from 30. The last hit then takes 40 - 5 = 35, more than the 15 left.
    EXPECT_FLOAT_EQ(animal_->life, 15);
    EXPECT_EQ(animal_->hitDirection(), Vec3(1, 0, 0));
    run(31);
    animal_->getDamaged({}, 40);
    EXPECT_TRUE(animal_->death);
    EXPECT_FALSE(animal_->isTakingDamage);
    EXPECT_FALSE(fox_->getComponent<AnimalInput>()->enabled());
    EXPECT_FALSE(animal_->jump());
    EXPECT_FALSE(animal_->attack());
    // The Death trigger also needs a frame before the Animator stands in Dead.
    run(1);
    EXPECT_TRUE(engine_->scene()->find("fox")->getComponent<Animator>()->isInState(0, "Dead"));
}

// An enemy's shot, found the way the enemy kit looks for it, is one more hit through the defense.
TEST_F(AnimalCharacterTest, EnemyShotsLandAsHitsFromTheirDirection) {
    DamageTaker* taker = fox_->getComponentInParent<DamageTaker>();
    ASSERT_EQ(taker, static_cast<DamageTaker*>(animal_));
    // The loss is 12 - 5 = 7, leaving 23. The expected direction is the one passed in, not one
    // worked out from the attacker's position, which would also point downward.
    taker->ApplyDamage(12, {0, 0, -1}, {0, 5, 10});
    EXPECT_FLOAT_EQ(animal_->life, 23);
    EXPECT_TRUE(animal_->isTakingDamage);
    EXPECT_EQ(animal_->hitDirection(), Vec3(0, 0, -1));
    taker->ApplyDamage(12, {0, 0, -1}, {0, 5, 10});
    EXPECT_FLOAT_EQ(animal_->life, 23) << "ignored during the reaction";
}

}  // namespace
}  // namespace qb::test
