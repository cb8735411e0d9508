// The follower keeps its own height and copies the camera's local heading, not its world heading.
#include <gtest/gtest.h>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/AllTypes.h"
#include "game/cameras/SyncCameras.h"

namespace qb {
namespace {

class SyncCamerasTest : public test::EngineFixture {
protected:
    SyncCamerasTest() { registerAllTypes(); }
};

TEST_F(SyncCamerasTest, FollowsOverTheGroundAtItsOwnHeightWithTheCamerasLocalHeading) {
    SceneObject& rig = object("rig");
    // The turned rig makes the camera's local and world headings differ by 90, so copying the
    // wrong one shows.
    rig.setEulerAngles({0, 90, 0});
    SceneObject& cam = object("cam", &rig);
    SceneObject& marker = object("marker");
    // Height 3, pitch 10 and roll 5 are the marker's own and must survive every frame.
    marker.setPosition({0, 3, 0});
    marker.setLocalEulerAngles({10, 0, 5});
    marker.addComponent<SyncCameras>().cam = &cam;
    start();

    struct Case {
        Vec3 camPos;   // world
        float camYaw;  // local
    };
    // The cases share one running scene, so the marker has to follow each move anew. Camera
    // heights of 50, 500 and -20 must all leave it at 3, and a local yaw of 30 must come out as
    // 30, not 120.
    for (const Case& c : {Case{{4, 50, -2}, 30}, Case{{-7, 500, 9}, 200}, Case{{1, -20, 1}, 0}}) {
        cam.setPosition(c.camPos);
        cam.setLocalEulerAngles({25, c.camYaw, 0});
        run(1);
        EXPECT_TRUE(test::nearVec(marker.position(), {c.camPos.x, 3, c.camPos.z}, 1e-3f));
        const Vec3 e = marker.localEulerAngles();
        EXPECT_TRUE(test::sameAngle(e.y, c.camYaw)) << "the camera's world heading is " << c.camYaw + 90;
        EXPECT_TRUE(test::sameAngle(e.x, 10));
        EXPECT_TRUE(test::sameAngle(e.z, 5));
    }
}

}  // namespace
}  // namespace qb
