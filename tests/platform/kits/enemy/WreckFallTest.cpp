#include <gtest/gtest.h>

#include "../../engine/EngineFixture.h"
#include "platform/engine/physics/BoxCollider.h"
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
    start();
    run(30);
    EXPECT_FLOAT_EQ(model.position().y, 8);  // alive: it flies as it was

    hp.ApplyDamage(1000, {}, {}, nullptr, true, false);
    run(10);
    const float falling = model.position().y;
    EXPECT_LT(falling, 8);
    EXPECT_GT(falling, 0.3f);
    run(120);
    EXPECT_NEAR(model.position().y, 0.3f, 1e-4f);
    EXPECT_NEAR(model.position().x, 2, 1e-4f);
    EXPECT_FLOAT_EQ(drone.position().y, 8);
    const Quat landed = model.rotation();
    run(10);
    EXPECT_NEAR(std::fabs(landed.x * model.rotation().x + landed.y * model.rotation().y +
                          landed.z * model.rotation().z + landed.w * model.rotation().w),
                1, 1e-5f);  // no more tumbling once down
}

}  // namespace
}  // namespace qb::test
