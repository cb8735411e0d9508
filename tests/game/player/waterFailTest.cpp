// The water hazard on the wolf, in the real Gameplay scene: only layer 13 fails the level, once.
#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "platform/engine/SceneObject.h"

namespace qb {
namespace {

using test::GameplayRun;

size_t failures(const GameplayRun& run) {
    return run.traced({{"ev", "design"}, {"value", "Gameplay Level 01 Failed Screen"}}).size();
}

// The wolf walks into the volume, out, and in again.
void wade(GameplayRun& run, SceneObject& volume) {
    SceneObject& wolf = run.object("wolf");
    wolf.setPosition(volume.position());
    run.run(6);
    wolf.setPosition(run.object("level1WolfSpwanPoint").position());
    run.run(6);
    wolf.setPosition(volume.position());
    run.run(6);
}

TEST(waterFail, OnlyAVolumeOnTheWaterLayerFailsTheLevelAndOnlyOnce) {
    GameplayRun run(0);
    run.run(2);
    run.levelManager().HitOkay();
    SceneObject& volume = run.object("level1Water");
    ASSERT_EQ(volume.layer(), 13);

    volume.setLayer(12);
    wade(run, volume);
    EXPECT_EQ(failures(run), 0u) << "a trigger on another layer is not water";

    volume.setLayer(13);
    wade(run, volume);
    EXPECT_EQ(failures(run), 1u);
}

}  // namespace
}  // namespace qb
