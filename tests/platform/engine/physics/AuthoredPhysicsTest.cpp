/*
 * Loads one scene holding the physics components as JSON, runs it for three simulated seconds,
 * then checks the authored values through their effects. Resting heights, ray distances and a
 * single capsule move stand in for reading most fields back. The expected numbers follow from the
 * sizes and positions in kScene, so a change there has to be carried into the checks. The checks
 * share one engine and run in order, with the move of the player last because it changes the
 * scene.
 */
#include <gtest/gtest.h>

#include "../TempDir.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb::test {
namespace {

// The physics components as scene files author them.
constexpr const char* kScene = R"({ "objects": [
  { "name": "floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "zone", "position": [0, 3, 0],
    "components": [ { "type": "SphereCollider", "radius": 1, "isTrigger": true } ] },
  { "name": "crate", "position": [0, 6, 0], "rotation": [0, 30, 0],
    "components": [ { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0] },
                    { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "freezeRotation": true } ] },
  { "name": "lift", "position": [5, 1, 0],
    "components": [ { "type": "CapsuleCollider", "radius": 0.25, "height": 3 },
                    { "type": "Rigidbody", "isKinematic": true, "useGravity": true } ] },
  { "name": "player", "position": [-5, 1, 0],
    "components": [ { "type": "CharacterCapsule", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8,
                      "stepOffset": 0.2, "skinWidth": 0.05, "slopeLimit": 30 } ] }
] })";

TEST(AuthoredPhysicsTest, SceneFilesAuthorEveryPhysicsComponent) {
    // Scene files name components by type string, so the types are registered before the scene is
    // loaded.
    registerAllTypes();
    TempDir dir;
    dir.write("assets/scenes/Yard.json", kScene);
    EngineOptions o;
    o.assetsDir = dir.path() / "assets";
    o.dataDir = dir.path() / "data";
    o.traceToMemory = true;
    o.quietLog = true;
    Engine engine(o);
    engine.scenes().loadNow("Yard");
    // 180 frames of 1/60 s are three seconds, enough for the crate to drop six units and settle.
    for (int i = 0; i < 180; ++i) engine.frame(1.0f / 60);
    Scene& scene = *engine.scene();
    PhysicsWorld& physics = scene.physics();

    SceneObject& crate = *scene.find("crate");
    // The box is 2 high with its centre 1 above the origin, so its underside is at the origin. The
    // floor's top is at -0.5 + 0.5 = 0.
    EXPECT_NEAR(crate.position().y, 0, 0.02f) << "its box stands on its origin";
    EXPECT_NEAR(crate.eulerAngles().y, 30, 0.01f);
    EXPECT_EQ(crate.getComponent<Rigidbody>()->mass(), 3);
    // The lift is authored with useGravity true as well, so staying exactly in place shows that
    // isKinematic wins.
    EXPECT_EQ(scene.find("lift")->position(), Vec3(5, 1, 0)) << "kinematic";
    EXPECT_EQ(physics.raycast({0, 10, 0}, {0, -1, 0})->object, &crate) << "the zone is a trigger";
    // With triggers included the ray stops at the top of the zone, 3 + 1 = 4, which is 6 below its
    // start.
    EXPECT_NEAR(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, kDefaultRaycastLayers, true)->distance, 6,
                1e-3f);
    // The lift's capsule is 3 high around y = 1, so its top is at 2.5.
    EXPECT_NEAR(physics.raycast({5, 5, 0}, {0, -1, 0})->distance, 2.5f, 1e-3f);
    // Aimed at the capsule's middle, 1 + 0.9 = 1.9. Its surface is at x = -5 - 0.4 = -5.4, which
    // is 4.6 from the start.
    EXPECT_NEAR(physics.raycast({-10, 1.9f, 0}, {1, 0, 0})->distance, 4.6f, 5e-3f);

    CharacterCapsule& player = *scene.find("player")->getComponent<CharacterCapsule>();
    EXPECT_FLOAT_EQ(player.stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(player.skinWidth, 0.05f);
    EXPECT_FLOAT_EQ(player.slopeLimit, 30);
    // The capsule's bottom is level with the player's origin, 1 above the floor. Moving down by 1
    // would reach the floor, so the 0.05 skin stops it just short.
    player.move({0, -1, 0});
    EXPECT_TRUE(player.isGrounded());
    EXPECT_NEAR(scene.find("player")->position().y, 0.05f, 1e-3f)
        << "its capsule starts 0.9 above its origin";
}

}  // namespace
}  // namespace qb::test
