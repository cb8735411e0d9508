/*
 * Adds waypoints to a running level, one beside a mesh and one on a bare object. A waypoint starts
 * on the frame after it is added, so the mesh is checked before and after that frame.
 */
#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "game/player/Waypoint.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb::test {
namespace {

TEST(Waypoint, HidesItsMarkerMeshWhenItStartsAndNeedsNone) {
    GameplayRun run(0);
    run.run(1);
    SceneObject& marked = run.scene().newObject("waypoint");
    MeshRenderer& mesh = marked.addComponent<MeshRenderer>();
    marked.addComponent<Waypoint>();
    SceneObject& bare = run.scene().newObject("bareWaypoint");
    bare.addComponent<Waypoint>();
    EXPECT_TRUE(mesh.enabled()) << "shown until the waypoint starts";
    run.run(1);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_TRUE(bare.activeInHierarchy());
}

}  // namespace
}  // namespace qb::test
