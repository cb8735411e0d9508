/*
 * Checks that an object's world position, rotation, directions and point conversions agree with
 * its local values. A table of ancestor chains supplies the harder cases: build() turns a row into
 * nested objects and returns the innermost, under which a test places its own object. The tests
 * write one side, such as the world position, and read it back or compare it with the other. No
 * frame is run here, so a setter's effect must show straight after the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MathExpect.h"

namespace qb::test {
namespace {

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, LocalEulerAnglesReadBackInZeroTo360) {
    SceneObject& o = object("Cam");
    // Angles are degrees; the small negative yaw must come back as 360 - 0.159 = 359.841.
    o.setLocalEulerAngles({20.5f, -0.159f, 0});
    Vec3 e = o.localEulerAngles();
    EXPECT_NEAR(e.x, 20.5f, 1e-3f);
    EXPECT_NEAR(e.y, 359.841f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_TRUE(nearVec(o.eulerAngles(), e, 1e-3f));
}

// Chains of ancestors, outermost first, that the world/local conversions must see through.
struct Ancestor {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};
struct Chain {
    const char* name;
    std::vector<Ancestor> ancestors;
};

const std::vector<Chain>& chains() {
    // In the grandparent row the quarter turn points the parent's z axis along the grandparent's
    // x, so a local z offset comes out doubled in the world.
    static const std::vector<Chain> table = {
        {"root", {}},
        {"rotated uniform parent", {{{1, 2, 3}, {10, 70, -20}, {2, 2, 2}}}},
        {"non-uniform parent", {{{-4, 0, 1}, {0, 45, 0}, {1, 3, 0.5f}}}},
        {"rotated parent under a non-uniform grandparent",
         {{{0, 1, 0}, {0, 0, 0}, {2, 1, 1}}, {{3, 0, -2}, {0, 90, 0}, {1, 1, 1}}}},
        {"three rotated, scaled levels",
         {{{5, -1, 2}, {30, 0, 10}, {1.5f, 0.5f, 2}},
          {{0, 2, 0}, {-20, 120, 0}, {1, 2, 1}},
          {{1, 1, 1}, {0, -45, 60}, {0.5f, 0.5f, 3}}}},
    };
    return table;
}

// Builds the chain and returns its innermost object (nullptr for none).
SceneObject* build(Scene& scene, const Chain& c) {
    SceneObject* parent = nullptr;
    int i = 0;
    for (const Ancestor& a : c.ancestors) {
        // The scene isn't emptied between rows, so names such as "A0" repeat; the tests therefore
        // work with the returned pointer, not with a lookup by name.
        SceneObject& o = scene.createObject("A" + std::to_string(i++), parent);
        o.setLocalPosition(a.position);
        o.setLocalEulerAngles(a.euler);
        o.setLocalScale(a.scale);
        parent = &o;
    }
    return parent;
}

TEST_F(TransformTest, WorldPlacementRoundTripsThroughRotatedScaledAncestors) {
    const Vec3 p{1.5f, -2, 7};
    const Quat q = Quat::euler(15, 200, -30);
    for (const Chain& c : chains()) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = build(scene(), c);
        SceneObject& child = object("Child", parent);
        child.setPosition(p);
        child.setRotation(q);
        EXPECT_TRUE(nearVec(child.position(), p));
        EXPECT_TRUE(sameRotation(child.rotation(), q));
        // Both values differ from the ones just set, so a call that changed nothing would fail.
        child.setPositionAndRotation(p * 2, q.inverse());
        EXPECT_TRUE(nearVec(child.position(), p * 2));
        EXPECT_TRUE(sameRotation(child.rotation(), q.inverse()));
    }
}

TEST_F(TransformTest, TransformPointAgreesWithAChildPlacedThereAndInvertsExactly) {
    const Vec3 local{0.5f, -1, 2};
    for (const Chain& c : chains()) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = build(scene(), c);
        // The "root" row has no ancestors, so there is no object to convert through.
        if (!parent) continue;
        SceneObject& marker = object("Marker", parent);
        marker.setLocalPosition(local);
        EXPECT_TRUE(nearVec(parent->transformPoint(local), marker.position()));
        EXPECT_TRUE(nearVec(parent->inverseTransformPoint(marker.position()), local));
        for (Vec3 w : {Vec3{0, 0, 0}, Vec3{3, -4, 5}, Vec3{-10, 0.25f, 8}}) {
            EXPECT_TRUE(nearVec(parent->transformPoint(parent->inverseTransformPoint(w)), w, 2e-4f));
            EXPECT_TRUE(nearVec(parent->inverseTransformPoint(parent->transformPoint(w)), w, 2e-4f));
        }
    }
}

TEST_F(TransformTest, DirectionsFollowRotationOnly) {
    SceneObject& parent = object("Parent");
    parent.setLocalScale({3, 1, 0.5f});
    parent.setLocalEulerAngles({0, 90, 0});
    SceneObject& child = object("Child", &parent);
    child.setLocalEulerAngles({45, 0, 0});
    // The sine and cosine of 45 degrees. The child's pitch turns forward to (0, -h, h), then the
    // parent's yaw of 90 carries z onto x, giving (h, -h, 0); the parent's scale must leave no
    // mark.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(nearVec(child.forward(), {h, -h, 0}));
    EXPECT_TRUE(nearVec(child.right(), {0, 0, -1}));
    EXPECT_TRUE(nearVec(child.transformDirection(Vec3::forward()), child.forward()));
    EXPECT_TRUE(nearVec(child.inverseTransformDirection(child.forward()), Vec3::forward()));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    SceneObject& a = object("A");
    a.setLocalPosition({10, 0, 0});
    a.setLocalEulerAngles({0, 90, 0});
    SceneObject& b = object("B");
    b.setLocalPosition({0, 5, 0});
    b.setLocalEulerAngles({0, -30, 0});
    SceneObject& c = object("C", &a);
    c.setLocalPosition({0, 0, 1});
    // The yaw of 90 carries c's local z onto x, so this is (11, 0, 0).
    const Vec3 world = c.position();
    const Quat rot = c.rotation();

    c.setParent(&b);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(nearVec(c.position(), world));
    EXPECT_TRUE(sameRotation(c.rotation(), rot));

    const Vec3 local = c.localPosition();
    // With false the local numbers stay and, without a parent, become the world position.
    c.setParent(nullptr, false);
    EXPECT_TRUE(nearVec(c.position(), local));
    EXPECT_EQ(scene().roots().back(), &c);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardTheTarget) {
    SceneObject& parent = object("Parent");
    parent.setLocalEulerAngles({0, 135, 0});
    SceneObject& eye = object("Eye", &parent);
    eye.setPosition({1, 1, 1});
    eye.lookAt({4, 5, 1});
    // The target lies (3, 4, 0) from the eye, length 5, so forward is (0.6, 0.8, 0) whatever the
    // parent's yaw.
    EXPECT_TRUE(nearVec(eye.forward(), Vec3{3, 4, 0}.normalized()));
    EXPECT_GT(eye.up().y, 0.0f);
}

}  // namespace
}  // namespace qb::test
