#include <gtest/gtest.h>

#include "../../engine/EngineFixture.h"
#include "platform/engine/animation/Pulse.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/enemy/WreckFall.h"

namespace qb::test {
namespace {

class WreckFallTest : public EngineFixture {};

// The model comes down to rest on the ground once the enemy is dead; the enemy itself stays put.
TEST_F(WreckFallTest, TheDeadEnemysModelFallsToTheGroundAndStays) {
    SceneObject& ground = object("ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});
    SceneObject& drone = object("drone");
    drone.setPosition({2, 8, 3});
    auto& hp = drone.addComponent<LocationDamage>();
    SceneObject& model = object("model", &drone);
    auto& wreck = model.addComponent<WreckFall>();
    wreck.restHeight = 0.3f;
    auto& shell = model.addComponent<MeshRenderer>();
    shell.color = {1, 0.8f, 0.2f, 1};
    SceneObject& lamp = object("lamp", &model);
    auto& bulb = lamp.addComponent<MeshRenderer>();
    bulb.color = {1, 0, 0, 1};
    bulb.emissive = true;
    auto& blink = lamp.addComponent<Pulse>();
    blink.blink = true;
    start();
    run(30);
    EXPECT_FLOAT_EQ(model.position().y, 8);  // alive: it flies as it was
    EXPECT_FLOAT_EQ(shell.color.r, 1);

    hp.ApplyDamage(1000, {}, {}, nullptr, true, false);
    run(10);
    const float falling = model.position().y;
    EXPECT_LT(falling, 8);
    EXPECT_GT(falling, 0.3f);
    run(120);
    EXPECT_NEAR(model.position().y, 0.3f, 1e-4f);
    EXPECT_NEAR(model.position().x, 2, 1e-4f);
    EXPECT_FLOAT_EQ(drone.position().y, 8);
    EXPECT_NEAR(shell.color.r, wreck.charred, 1e-5f);  // charred once, not again each frame
    EXPECT_NEAR(shell.color.g, 0.8f * wreck.charred, 1e-5f);
    EXPECT_FALSE(bulb.emissive);  // its light is out and stays out
    EXPECT_FALSE(blink.enabled());
    const Quat landed = model.rotation();
    run(10);
    EXPECT_NEAR(std::fabs(landed.x * model.rotation().x + landed.y * model.rotation().y +
                          landed.z * model.rotation().z + landed.w * model.rotation().w),
                1, 1e-5f);  // no more tumbling once down
}

}  // namespace
}  // namespace qb::test
