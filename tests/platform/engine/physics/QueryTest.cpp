/*
 * Checks what raycasts and sphere overlaps report: which object, where, and how layer masks,
 * triggers, collider shapes, parents and late moves change the answer. The tests share a row of
 * boxes built before each of them, and may add objects of their own and start the scene before
 * they query. Moves of objects reach the queries only through a fixed step or an explicit sync, so
 * tests that move things either step first or check that the old place still answers. Tables of
 * cases drive the mask and shape tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../MathExpect.h"
#include "PhysicsFixture.h"
#include "platform/engine/physics/CapsuleCollider.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Along +x from the origin: a trigger at 2, a box on layer 2 at 4, a box on layer 8 at 6, a plain box
// at 8. Tests add their own, then start().
class QueryTest : public PhysicsFixture {
protected:
    QueryTest() {
        // Each box is one unit wide, so a ray along the row meets faces at x = 1.5, 3.5, 5.5 and
        // 7.5. The distances expected below rest on these numbers.
        trigger("zone", {2, 0, 0}, {1, 1, 1});
        box("ignored", {4, 0, 0}, {1, 1, 1}).setLayer(2);
        box("layered", {6, 0, 0}, {1, 1, 1}).setLayer(8);
        box("wall", {8, 0, 0}, {1, 1, 1});
    }
    // Turns a miss into the word "nothing", so that hits and misses compare as plain strings. The
    // ray has no length limit; only the mask and the trigger flag choose what it meets.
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
    // The distance is in world units, not in multiples of the direction's length, which would give
    // 2.75 here. The nearer zone and layer 2 box are passed over by the default mask and trigger
    // setting.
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

// The expected name is the nearest box that passes both filters. With every layer but no triggers,
// the zone at 1.5 is skipped and "ignored" at 3.5 wins; with layer 0 alone, only the wall is left.
// Asking for triggers does not widen the mask: an empty layer still gives nothing.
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
    // The nearest face that counts is at 5.5, so the two lengths fall just short of it and just
    // past it.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 5.4f));
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 5.6f));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no ray";
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {-1, 0, 0}));
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "far");
    // The tolerance is wider than elsewhere because floats near 5000 are about 0.0005 apart.
    EXPECT_NEAR(hit->distance, 4999.5f, 0.01f);
}

TEST_F(QueryTest, RaycastStartingInsideAColliderPassesOutOfIt) {
    start();
    // The ray starts at the centre of "layered", and the mask takes in every layer, so only the
    // rule about starting inside keeps that box from being the answer.
    EXPECT_EQ(hitName(~0u, false, {6, 0, 0}), "wall");
}

// One shape at (5, 0, 10), away from the fixture's row, and a ray at it.
struct ShapeRay {
    const char* name;
    std::function<void(SceneObject&)> make;
    Vec3 from, direction;
    std::optional<float> distance;  // none: a miss
    Vec3 normal;
};
void PrintTo(const ShapeRay& c, std::ostream* os) {
    *os << c.name;
}

void sphere(SceneObject& o) {
    o.addComponent<SphereCollider>().setRadius(1);
}
// Radius 0.5, end to end 2: its caps' centres at y = +-0.5.
void capsule(SceneObject& o) {
    o.addComponent<CapsuleCollider>();
}
// 2 x 1 x 1, stood on end by a quarter turn about z: half a unit thick along x, two tall.
void standingBox(SceneObject& o) {
    o.setRotation(Quat::euler({0, 0, 90}));
    o.addComponent<BoxCollider>().setSize({2, 1, 1});
}

class ShapeRays : public QueryTest, public ::testing::WithParamInterface<ShapeRay> {};

TEST_P(ShapeRays, HitWhereTheShapeIs) {
    const ShapeRay& c = GetParam();
    SceneObject& o = object("shape");
    o.setPosition({5, 0, 10});
    c.make(o);
    // The shape has to be in place before the scene starts, since no step or sync follows to carry
    // a later move into the query.
    start();
    auto hit = physics().raycast(c.from, c.direction);
    if (!c.distance) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &o);
    EXPECT_NEAR(hit->distance, *c.distance, 1e-3f);
    EXPECT_TRUE(nearVec(hit->normal, c.normal, 1e-3f));
    // The direction is normalised here because cases may give any length: {1, -1, 0} is about
    // 1.414 long, and multiplying it by the distance as it stands would overshoot the point.
    EXPECT_TRUE(nearVec(hit->point, c.from + c.direction.normalized() * *c.distance, 1e-3f));
}

// Off-centre hits follow from the circle cut at the ray's height. For the sphere at y = 0.6 the
// half chord is sqrt(1 - 0.36) = 0.8, so the hit is at 5 - 0.8 = 4.2. The capsule at y = 0.8 is
// 0.3 above its cap's centre, giving a half chord of 0.4 and a hit at 4.6. The turned box is hit
// at y = 0.8, which a box left lying down, only 0.5 high, would miss.
INSTANTIATE_TEST_SUITE_P(
    QueryTest, ShapeRays,
    ::testing::Values(ShapeRay{"SphereHead", sphere, {0, 0, 10}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
                      ShapeRay{"SphereOffCentre", sphere, {0, 0.6f, 10}, {1, 0, 0}, 4.2f, {-0.8f, 0.6f, 0}},
                      ShapeRay{"SphereGlancing", sphere, {0, 1.01f, 10}, {1, 0, 0}, std::nullopt, {}},
                      ShapeRay{"CapsuleSide", capsule, {0, 0.3f, 10}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
                      ShapeRay{"CapsuleCap", capsule, {0, 0.8f, 10}, {1, 0, 0}, 4.6f, {-0.8f, 0.6f, 0}},
                      ShapeRay{"CapsuleFromAbove", capsule, {5, 10, 10}, {0, -1, 0}, 9.0f, {0, 1, 0}},
                      // At the top cap's centre from 45 degrees up.
                      ShapeRay{"CapsuleAslant",
                               capsule,
                               {2, 3.5f, 10},
                               {1, -1, 0},
                               3 * 1.41421f - 0.5f,
                               {-0.70711f, 0.70711f, 0}},
                      ShapeRay{"CapsuleOverTheTop", capsule, {0, 1.01f, 10}, {1, 0, 0}, std::nullopt, {}},
                      ShapeRay{"CapsuleFromInside", capsule, {5, 0.2f, 10}, {1, 0, 0}, std::nullopt, {}},
                      ShapeRay{"TurnedBox", standingBox, {0, 0.8f, 10}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
                      ShapeRay{"TurnedBoxFromAbove", standingBox, {5, 10, 10}, {0, -1, 0}, 9.0f, {0, 1, 0}},
                      ShapeRay{"TurnedBoxBeside", standingBox, {0, 0, 10.6f}, {1, 0, 0}, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastSeesWhatChangedOnlyOnceSynced) {
    start();
    SceneObject& wall = *scene().find("wall");
    wall.setPosition({1, 0, 0});
    EXPECT_EQ(hitName(1u << 0, false), "wall");
    // The name alone cannot tell the old place from the new one, as the wall is the only solid box
    // on layer 0 either way. The distance can: 7.5 before the sync, 0.5 after.
    auto before = physics().raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 0);
    EXPECT_NEAR(before->distance, 7.5f, 1e-4f) << "as of the last step";
    physics().syncTransforms();
    EXPECT_NEAR(physics().raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 0)->distance, 0.5f, 1e-4f);
    wall.setActive(false);
    EXPECT_EQ(hitName(1u << 0, false), "nothing") << "leaving the world is at once";
}

// A step looks at static colliders only when an object holding one, on it or below, has moved:
// moves of ancestors, and of objects re-parented under them or away, must all be seen.
TEST_F(QueryTest, StaticCollidersFollowTheirObjectsAndAncestorsThroughReparenting) {
    SceneObject& base = object("base");
    SceneObject& arm = object("arm", &base);
    SceneObject& post = box("post", {20, 0, 0}, {1, 1, 1}, &arm);
    start();
    // Drops a ray from 10 units above the place and compares the object itself, so another
    // collider there would not pass for the post.
    auto postAt = [&](Vec3 p) {
        auto hit = physics().raycast(p + Vec3{0, 10, 0}, {0, -1, 0});
        return hit && hit->object == &post;
    };
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 0}));
    base.setPosition({0, 0, 20});
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 20})) << "its grandparent moved";
    EXPECT_FALSE(postAt({20, 0, 0}));
    post.setParent(nullptr);
    base.setPosition({0, 0, 40});
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 20})) << "a root now, it stays";
    // Passing false keeps the local numbers instead of the world place: (20, 0, 20) as a root
    // becomes z = 40 + 20 = 60 under the base.
    post.setParent(&arm, false);
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 60})) << "under the arm again, at the same local place";
    base.setPosition({0, 0, 0});
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 20})) << "and it follows the arm's parent again";
    post.setActive(false);
    // The base moves while the post is inactive, so its collider must be placed afresh on return:
    // z = -20 + 20 = 0.
    base.setPosition({0, 0, -20});
    post.setActive(true);
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 0})) << "moved while out of the world";
    // Only the middle of the chain moves now: -20 for the base, 20 for the arm and 20 for the post
    // add up to z = 20.
    arm.setLocalPosition({0, 0, 20});
    steps(1);
    EXPECT_TRUE(postAt({20, 0, 20})) << "its parent moved";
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
    // From above, the rotor's top at 4.5 comes before the hull's at 3.5. It is skipped by its own
    // layer, though the body it belongs to is not on layer 2.
    EXPECT_EQ(physics().raycast({0, 10, 0}, {0, -1, 0})->object->name(), "hull") << "the rotor is on layer 2";
}

TEST_F(QueryTest, OverlapSphereFindsEachObjectOnceByTheSameRules) {
    SceneObject& crate = ball("crate", {0, 3, 0});
    body(crate).setKinematic(true);
    crate.addComponent<BoxCollider>().setCenter({0.5f, 0, 0});
    start();
    // One vector serves all the calls, so each expectation also checks that a query replaces the
    // earlier results rather than adding to them.
    std::vector<SceneObject*> found;
    auto names = [&] {
        std::vector<std::string> out;
        for (SceneObject* o : found) out.push_back(o->name());
        return out;
    };
    // The sphere sits midway between the boxes at 4 and 6, whose faces are 0.5 away on either
    // side; the wall and the zone are 2.5 away, out of reach.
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
