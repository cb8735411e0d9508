// The markers and the radar in the real gameplay scene: every drone of a wave gets its images, the
// radar shows the wave around the wolf, and dead drones leave it.
#include <gtest/gtest.h>

#include <vector>

#include "../GameplayRun.h"
#include "game/effects/OffScreenIndicatorManager.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb::test {
namespace {

int shownDots(Scene& scene, const char* name) {
    int n = 0;
    for (SceneObject* dot : scene.findAllNamed(name))
        if (dot->getComponent<Image>()->isActiveAndEnabled()) ++n;
    return n;
}

TEST(GameplayMarkers, AWaveGetsMarkersAndRadarDotsUntilItDies) {
    GameplayRun run(0);
    run.run(2);
    LevelManager& lm = run.levelManager();
    // The level files mark their spawn points.
    const auto& points = *lm.levelGroup(0)->enemySpawnPoints;
    lm.HitOkay();  // the minimap shows with the mission's controls
    run.run(1);
    SceneObject& sweep = run.object("radarSweep");
    const float roll = sweep.localEulerAngles().z;
    run.run(1);
    EXPECT_NEAR(deltaAngle(roll, sweep.localEulerAngles().z), -2, 1e-3f) << "2 degrees a frame, clockwise";
    EXPECT_EQ(shownDots(run.scene(), "radarPlayerDot"), 1);
    EXPECT_EQ(shownDots(run.scene(), "radarEnemyDot"), 0) << "spawn points are not on the radar";
    // Both of level 1's spawn points carry a pointer, and nothing else is marked yet.
    SceneObject& markers = run.object("offScreenIndicators");
    EXPECT_EQ(markers.children().size(), 2u);

    std::vector<SceneObject*> drones;
    for (SceneObject* p : points)
        drones.push_back(&run.scene().spawn(*lm.bumbleBeeEnemy, p->position(), p->rotation()));
    run.run(2);
    std::vector<std::string> names;
    for (const SceneObject* c : markers.children()) names.push_back(c->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"spwanPoint1_Pointer", "spwanPoint2_Pointer", "BumbleBee_Pointer",
                                        "BumbleBee_Target", "BumbleBee_Pointer", "BumbleBee_Target"}));
    for (SceneObject* d : drones) {
        const auto* marker = d->getComponent<OffScreenIndicatorManager>();
        ASSERT_NE(marker, nullptr);
        // Each drone is either in view with its target or out of it with its pointer.
        EXPECT_NE(marker->pointerImage()->object().activeSelf(),
                  marker->targetImage()->object().activeSelf());
    }
    EXPECT_EQ(shownDots(run.scene(), "radarEnemyDot"), 2);

    for (SceneObject* d : drones)
        d->getComponent<LocationDamage>()->ApplyDamage(1000, {}, {}, nullptr, true, false);
    run.run(1);
    EXPECT_EQ(shownDots(run.scene(), "radarEnemyDot"), 0) << "a dying drone leaves the radar";
    for (SceneObject* d : drones)
        EXPECT_FALSE(d->getComponent<OffScreenIndicatorManager>()->pointerImage()->object().activeSelf());
}

// Up on the radar is ahead on screen; enemies past its range sit on the rim.
TEST(GameplayMarkers, RadarDotsLieAroundThePlayerAsTheCameraFaces) {
    GameplayRun run(0);
    run.run(2);
    LevelManager& lm = run.levelManager();
    lm.HitOkay();
    run.run(30);
    const Vec3 ahead = run.object("vehicelCam").forward();
    ASSERT_NEAR(ahead.x, 0, 1e-3f) << "the wolf starts facing +z, and its camera with it";
    const Vec3 wolf = lm.wolf->position();
    SceneObject& right = run.scene().spawn(*lm.bumbleBeeEnemy, wolf + Vec3{20, 5, 0}, Quat::identity());
    run.run(1);
    run.scene().spawn(*lm.bumbleBeeEnemy, wolf + Vec3{0, 5, -200}, Quat::identity());
    run.run(2);
    std::vector<Vec3> dots;
    for (SceneObject* dot : run.scene().findAllNamed("radarEnemyDot"))
        if (dot->getComponent<Image>()->isActiveAndEnabled()) dots.push_back(dot->localPosition());
    ASSERT_EQ(dots.size(), 2u);
    // A 180-unit minimap less half a dot: 85 units of radius for 80 m of range.
    const float perMetre = 85.0f / 80.0f;
    const Vec3 r = right.position() - wolf;
    EXPECT_NEAR(dots[0].x, r.x * perMetre, 0.05f);
    EXPECT_NEAR(dots[0].y, r.z * perMetre, 0.05f);
    EXPECT_NEAR(dots[1].x, 0, 1.0f);
    EXPECT_NEAR(dots[1].y, -85, 0.05f) << "beyond range: on the rim, straight below the centre";
}

}  // namespace
}  // namespace qb::test
