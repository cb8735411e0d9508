// The child cancels its parent's local roll and drops its own pitch and heading.
#include <gtest/gtest.h>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/AllTypes.h"
#include "game/cameras/CompensateRotation.h"

namespace qb {
namespace {

class CompensateRotationTest : public test::EngineFixture {
protected:
    CompensateRotationTest() { registerAllTypes(); }
};

TEST_F(CompensateRotationTest, CancelsTheParentsRollOnly) {
    SceneObject& parent = object("parent");
    SceneObject& child = object("child", &parent);
    child.setLocalEulerAngles({30, 40, 50});
    child.addComponent<CompensateRotation>();
    start();

    for (float roll : {0.0f, 20.0f, -45.0f, 170.0f}) {
        parent.setLocalEulerAngles({15, 60, roll});
        run(1);
        EXPECT_TRUE(test::sameRotation(child.localRotation(), Quat::euler(0, 0, -roll))) << roll;
    }
}

}  // namespace
}  // namespace qb
