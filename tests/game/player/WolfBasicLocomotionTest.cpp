// The wolf's own locomotion on a small yard: the simple gravity off a ledge, and jumps refused while
// another action holds the wolf.
#include <gtest/gtest.h>

#include <memory>

#include "../../platform/engine/TempDir.h"
#include "app/AllTypes.h"
#include "game/player/WolfBasicLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb::test {
namespace {

// A ledge 3 high whose edge is 2 ahead of the wolf, over a wide floor.
constexpr const char* kScene = R"({ "objects": [
  { "name": "floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
  { "name": "ledge", "position": [0, 1.5, -8],
    "components": [ { "type": "BoxCollider", "size": [10, 3, 20] } ] },
  { "name": "wolf", "position": [0, 3, 0],
    "components": [
      { "type": "CharacterCapsule", "center": [0, 1, 0], "radius": 0.5, "height": 2 },
      { "type": "WolfBasicLocomotion", "speedFactor": 5, "rotationSpeed": 90, "jumpHeight": 2 } ] }
] })";

// Runs the real component in a one-scene project written to a temporary folder. The engine is
// stepped by hand at 60 frames a second, so a test can look at the wolf between any two frames.
class WolfBasicLocomotionTest : public testing::Test {
protected:
    void SetUp() override { load(); }
    // A fresh yard, the wolf settled on the ledge.
    void load() {
        registerAllTypes();
        dir_.write("assets/scenes/Yard.json", kScene);
        EngineOptions o;
        o.assetsDir = dir_.path() / "assets";
        o.dataDir = dir_.path() / "data";
        o.traceToMemory = true;
        o.quietLog = true;
        // A later load() replaces the engine, and the old one is destroyed with its scene. The
        // three pointers below must therefore be looked up again, or they would still point into
        // the old yard.
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("Yard");
        wolf_ = engine_->scene()->find("wolf");
        loco_ = wolf_->getComponent<WolfBasicLocomotion>();
        capsule_ = wolf_->getComponent<CharacterCapsule>();
        run(5);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(1.0f / 60);
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives whatever
    // the engine still does on its way down.
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    SceneObject* wolf_ = nullptr;
    WolfBasicLocomotion* loco_ = nullptr;
    CharacterCapsule* capsule_ = nullptr;
};

TEST_F(WolfBasicLocomotionTest, OffALedgeTheFallGainsOneEachFrameAndKeepsItAfterLanding) {
    engine_->input().setAxis("Vertical", 1);
    int airborne = 0;
    // Runs until the wolf has been in the air and is grounded again, with 240 frames (four
    // seconds) as the limit should it never fall or land.
    for (int i = 0; i < 240 && !(airborne > 0 && capsule_->isGrounded()); ++i) {
        // Both values are read before the frame, because that frame's gravity depends on whether
        // the wolf stood on something when it began. The loss is a flat 1 per frame, not scaled by
        // frame time: three airborne frames lower the velocity by 3.
        const bool grounded = capsule_->isGrounded();
        const float before = loco_->verticalVelocity;
        run(1);
        if (!grounded) {
            ++airborne;
            EXPECT_FLOAT_EQ(loco_->verticalVelocity, before - 1) << "frame " << i;
        }
    }
    // More than ten airborne frames rule out a brief loss of contact at the edge. The ledge top is
    // at height 3 and the floor top at 0.
    ASSERT_GT(airborne, 10) << "it walked off the ledge";
    EXPECT_LT(wolf_->position().y, 0.1f) << "down on the floor";
    engine_->input().setAxis("Vertical", 0);
    const float landed = loco_->verticalVelocity;
    run(30);
    EXPECT_FLOAT_EQ(loco_->verticalVelocity, landed) << "only a new jump resets it";
    loco_->Jump();
    EXPECT_FLOAT_EQ(loco_->verticalVelocity, 0);
}

TEST_F(WolfBasicLocomotionTest, JumpDoesNothingWhileAnotherActionHoldsTheWolf) {
    struct Case {
        const char* what;
        void (*hold)(WolfBasicLocomotion&);
    } cases[] = {
        {"a jump", [](WolfBasicLocomotion& l) { l.Jump(); }},
        {"the turret stance", [](WolfBasicLocomotion& l) { l.TurretModeEnter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        c.hold(*loco_);
        // Read after the hold, so that whatever the hold itself set belongs to the baseline and
        // only the refused jump could change it.
        const float target = loco_->targetheigt;
        run(1);
        // A marker value: an accepted jump would put it back to 0, so finding -7 afterwards shows
        // the call was refused.
        loco_->verticalVelocity = -7;
        loco_->Jump();
        EXPECT_FLOAT_EQ(loco_->verticalVelocity, -7) << "no new jump";
        EXPECT_FLOAT_EQ(loco_->targetheigt, target);
        EXPECT_TRUE(loco_->actionMode);
        loco_->attackEnded();
        EXPECT_TRUE(loco_->actionMode) << "an attack ending does not free it";
    }
}

}  // namespace
}  // namespace qb::test
