#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Along +x from the origin: a trigger at 2, a box on layer 2 at 4, a box on layer 8 at 6, a plain box
// at 8. Tests add their own, then start().
class QueryTest : public PhysicsFixture {
protected:
    QueryTest() {
        trigger("zone", {2, 0, 0}, {1, 1, 1});
        box("ignored", {4, 0, 0}, {1, 1, 1}).setLayer(2);
        box("layered", {6, 0, 0}, {1, 1, 1}).setLayer(8);
        box("wall", {8, 0, 0}, {1, 1, 1});
    }
    std::string hitName(uint32_t mask, bool triggers, Vec3 from = {0, 0, 0}) {
        auto hit = physics().raycast(from, {1, 0, 0}, std::numeric_limits<float>::infinity(), mask, triggers);
        return hit ? hit->object->name() : "nothing";
    }
};

TEST_F(QueryTest, RaycastHitsTheClosestColliderWithItsPointNormalAndDistance) {
    start();
    auto hit = physics().raycast({0, 0.2f, 0}, {2, 0, 0});  // the direction need not be a unit vector
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "layered");
    EXPECT_NEAR(hit->distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
}

struct MaskCase {
    const char* name;
    uint32_t mask;
    bool triggers;
    const char* hit;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastMasks : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMasks, PickWhatCounts) {
    start();
    EXPECT_EQ(hitName(GetParam().mask, GetParam().triggers), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(
    QueryTest, RaycastMasks,
    ::testing::Values(MaskCase{"Default", kDefaultRaycastLayers, false, "layered"},
                      MaskCase{"DefaultAndTriggers", kDefaultRaycastLayers, true, "zone"},
                      MaskCase{"Every", ~0u, false, "ignored"}, MaskCase{"Layer2", 1u << 2, false, "ignored"},
                      MaskCase{"Layer0", 1u << 0, false, "wall"},
                      MaskCase{"Layer0AndTriggers", 1u << 0, true, "zone"},
                      MaskCase{"EmptyLayer", 1u << 5, true, "nothing"}, MaskCase{"None", 0, true, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastLengthLimitsAndTheDefaultReachesAnyDistance) {
    box("far", {0, 0, 5000}, {1, 1, 1});
    start();
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 5.4f));
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 5.6f));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no ray";
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {-1, 0, 0}));
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "far");
    EXPECT_NEAR(hit->distance, 4999.5f, 0.01f);
}

TEST_F(QueryTest, RaycastStartingInsideAColliderPassesOutOfIt) {
    start();
    EXPECT_EQ(hitName(~0u, false, {6, 0, 0}), "wall");
}

TEST_F(QueryTest, RaycastSeesWhatChangedOnlyOnceSynced) {
    start();
    SceneObject& wall = *scene().find("wall");
    wall.setPosition({1, 0, 0});
    EXPECT_EQ(hitName(1u << 0, false), "wall");
    auto before = physics().raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 0);
    EXPECT_NEAR(before->distance, 7.5f, 1e-4f) << "as of the last step";
    physics().syncTransforms();
    EXPECT_NEAR(physics().raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 0)->distance, 0.5f, 1e-4f);
    wall.setActive(false);
    EXPECT_EQ(hitName(1u << 0, false), "nothing") << "leaving the world is at once";
}

TEST_F(QueryTest, RaycastNamesTheChildThatHoldsTheColliderOfABody) {
    SceneObject& drone = object("drone");
    drone.setPosition({0, 3, 0});
    drone.addComponent<Rigidbody>().setKinematic(true);
    box("hull", {0, 3, 0}, {1, 1, 1}, &drone);
    box("rotor", {0, 4, 0}, {1, 1, 1}, &drone).setLayer(2);
    start();
    auto up = [&] { return physics().raycast({0, 0, 0}, {0, 1, 0}); };
    ASSERT_TRUE(up());
    EXPECT_EQ(up()->object->name(), "hull");
    EXPECT_NEAR(up()->distance, 2.5f, 1e-4f);
    EXPECT_EQ(physics().raycast({0, 10, 0}, {0, -1, 0})->object->name(), "hull") << "the rotor is on layer 2";
}

TEST_F(QueryTest, OverlapSphereFindsEachObjectOnceByTheSameRules) {
    SceneObject& crate = ball("crate", {0, 3, 0});
    body(crate).setKinematic(true);
    crate.addComponent<BoxCollider>().setCenter({0.5f, 0, 0});
    start();
    std::vector<SceneObject*> found;
    auto names = [&] {
        std::vector<std::string> out;
        for (SceneObject* o : found) out.push_back(o->name());
        return out;
    };
    physics().overlapSphere({5, 0, 0}, 1.2f, found);
    EXPECT_THAT(names(), ElementsAre("layered"));
    physics().overlapSphere({5, 0, 0}, 1.2f, found, ~0u);
    EXPECT_THAT(names(), UnorderedElementsAre("ignored", "layered"));
    physics().overlapSphere({2, 0, 0}, 0.2f, found, ~0u, true);
    EXPECT_THAT(names(), ElementsAre("zone"));
    physics().overlapSphere({2, 0, 0}, 0.2f, found);
    EXPECT_THAT(names(), ElementsAre()) << "triggers left out by default";

    physics().overlapSphere({0, 3, 0}, 0.1f, found);
    EXPECT_THAT(names(), ElementsAre("crate")) << "two colliders, one object";
    physics().overlapSphere({0, 1, 0}, 0.5f, found);
    EXPECT_THAT(names(), ElementsAre()) << "near but not touching";
}

}  // namespace
}  // namespace qb::test
