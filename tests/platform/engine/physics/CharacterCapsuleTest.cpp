#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;

constexpr float kGravity = 9.81f;
constexpr float kSkin = 0.08f;  // the default skin width

// A player capsule (radius 0.5, height 2, origin at its centre) on a floor, walked as game code
// walks one: a horizontal velocity, and gravity that starts over whenever it stands.
class CharacterCapsuleTest : public PhysicsFixture {
protected:
    CharacterCapsule& player(Vec3 at) {
        SceneObject& o = object("player");
        o.setPosition(at);
        pc_ = &o.addComponent<CharacterCapsule>();
        return *pc_;
    }
    // Steps with a walk velocity (units/s) for that many fixed steps.
    void walk(Vec3 velocity, int n) {
        for (int i = 0; i < n; ++i) {
            fall_ = pc_->isGrounded() ? -1.0f : fall_ - kGravity * kStep;
            pc_->move(Vec3{velocity.x, fall_, velocity.z} * kStep);
            steps(1);
        }
    }
    Vec3 at() const { return pc_->object().position(); }

    CharacterCapsule* pc_ = nullptr;
    float fall_ = 0;
};

TEST_F(CharacterCapsuleTest, FallsOntoTheFloorAndStandsASkinAboveIt) {
    floor();
    player({0, 3, 0});
    start();
    walk({0, 0, 0}, 5);
    EXPECT_FALSE(pc_->isGrounded());
    walk({0, 0, 0}, 60);
    EXPECT_TRUE(pc_->isGrounded());
    EXPECT_EQ(pc_->collisionFlags(), CharacterCapsule::kBelow);
    EXPECT_NEAR(at().y, 1 + kSkin, 0.005f);
    walk({4, 0, 0}, 20);
    EXPECT_TRUE(pc_->isGrounded()) << "grounded while walking too";
    EXPECT_NEAR(at().y, 1 + kSkin, 0.005f);
    EXPECT_NEAR(at().x, 4 * 20 * kStep, 1e-3f);
}

TEST_F(CharacterCapsuleTest, SlidesAlongAWallItWalksInto) {
    floor();
    box("wall", {3, 1, 0}, {1, 4, 40});  // its face at x = 2.5
    player({0, 1 + kSkin, 0});
    start();
    const Vec3 diagonal = Vec3{1, 0, 1}.normalized() * 6;
    walk(diagonal, 60);
    // The skin is kept along the way it came, so at 45° the gap to the wall is a bit smaller.
    EXPECT_NEAR(at().x, 2.5f - 0.5f - kSkin * std::sqrt(0.5f), 0.005f);
    EXPECT_TRUE(pc_->collisionFlags() & CharacterCapsule::kSides);
    EXPECT_TRUE(pc_->isGrounded());
    // Along the wall at the speed left after the wall took its part.
    float z = at().z;
    walk(diagonal, 10);
    EXPECT_NEAR(at().z - z, diagonal.z * 10 * kStep, 0.01f);
}

struct WallCase {
    float thickness;
    float speed;  // units/s
};
void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.thickness << " thick at " << c.speed;
}

class ThinWalls : public CharacterCapsuleTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(ThinWalls, NeverLetThePlayerThrough) {
    floor();
    box("wall", {2, 1, 0}, {GetParam().thickness, 4, 40});
    player({0, 1 + kSkin, 0});
    start();
    walk({GetParam().speed, 0, 0}, 100);
    EXPECT_LT(at().x, 2 - GetParam().thickness / 2 - 0.5f);
    EXPECT_GT(at().x, 2 - GetParam().thickness / 2 - 0.5f - 2 * kSkin);
}

INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, ThinWalls,
                         ::testing::Values(WallCase{0.2f, 6}, WallCase{0.05f, 6}, WallCase{0.01f, 6},
                                           WallCase{0.01f, 60}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.thickness * 1000)) + "mmAt" +
                                    std::to_string(int(info.param.speed));
                         });

struct StepCase {
    float height;
    bool climbs;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.height << (c.climbs ? " climbed" : " blocks");
}

class Steps : public CharacterCapsuleTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, UpToTheStepOffset) {
    floor();
    float h = GetParam().height;
    box("step", {5, h / 2, 0}, {6, h, 4});  // its near edge at x = 2
    player({0, 1 + kSkin, 0});
    start();
    walk({4, 0, 0}, 60);
    if (GetParam().climbs) {
        EXPECT_GT(at().x, 4);
        // On top, within its skin.
        EXPECT_GE(at().y, h + 1);
        EXPECT_LE(at().y, h + 1 + kSkin + 1e-3f);
    } else {
        // Held within its skin of the edge.
        EXPECT_LT(at().x, 2 - 0.49f);
        EXPECT_GT(at().x, 2 - 0.5f - kSkin - 0.01f);
        EXPECT_NEAR(at().y, 1 + kSkin, 0.01f);
    }
    EXPECT_TRUE(pc_->isGrounded());
}

// The default step offset is 0.3.
INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, Steps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.28f, true},
                                           StepCase{0.5f, false}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.height * 100)) + "cm";
                         });

struct SlopeCase {
    float degrees;
    bool climbs;
};
void PrintTo(const SlopeCase& c, std::ostream* os) {
    *os << c.degrees << (c.climbs ? "° climbed" : "° too steep");
}

class Slopes : public CharacterCapsuleTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, UpToTheSlopeLimit) {
    floor();
    // A long ramp rising along +x from x = 2.
    float a = GetParam().degrees * kDeg2Rad;
    float len = 10;
    SceneObject& ramp = box("ramp", {2 + std::cos(a) * len / 2, std::sin(a) * len / 2, 0}, {len, 0.2f, 6});
    ramp.setEulerAngles({0, 0, GetParam().degrees});
    ramp.setPosition(ramp.position() - ramp.up() * 0.1f);
    player({0, 1 + kSkin, 0});
    start();
    walk({3, 0, 0}, 100);
    if (GetParam().climbs)
        EXPECT_GT(at().y, 1 + 1.0f) << "well up the ramp";
    else
        EXPECT_LT(at().y, 1 + 0.6f) << "no higher than the step offset and the capsule's round";
}

// The default slope limit is 45°.
INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, Slopes,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{60, false}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.degrees)) + "Degrees";
                         });

TEST_F(CharacterCapsuleTest, SettingThePositionTeleports) {
    floor();
    box("wall", {3, 1, 0}, {1, 4, 40});
    player({0, 1 + kSkin, 0});
    start();
    walk({0, 0, 0}, 5);
    pc_->object().setPosition({5, 1 + kSkin, 0});  // past the wall
    walk({4, 0, 0}, 10);
    EXPECT_NEAR(at().x, 5 + 4 * 10 * kStep, 1e-3f);
    // A ray sees it where it went.
    auto hit = physics().raycast({at().x, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &pc_->object());
}

TEST_F(CharacterCapsuleTest, EntersAndLeavesTriggers) {
    floor();
    listen(trigger("zone", {3, 1, 0}, {2, 2, 2}));
    player({0, 1 + kSkin, 0});
    listen(pc_->object());
    start();
    walk({5, 0, 0}, 100);
    EXPECT_THAT(
        log_, ElementsAre("zone enter player", "player enter zone", "zone exit player", "player exit zone"));
}

// A player put next to a 2 x 2 x 2 trigger at the origin, its surface `gap` away from the box.
struct TouchCase {
    const char* name;
    Vec3 at;
    bool touches;  // within a hundredth of a unit
};
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kDiagonal = 0.70710678f;

// Turned a quarter about y, the box is the same box, judged by Bullet's general convex test instead
// of the closed form for unturned boxes; both must agree.
class TriggerTouches : public CharacterCapsuleTest,
                       public ::testing::WithParamInterface<std::tuple<TouchCase, bool>> {};

TEST_P(TriggerTouches, AtTheSameDistanceTurnedOrNot) {
    auto [c, turned] = GetParam();
    SceneObject& zone = trigger("zone", {0, 0, 0}, {2, 2, 2});
    if (turned) zone.setRotation(Quat::euler({0, 90, 0}));
    listen(zone);
    player(c.at);
    start();
    steps(1);
    EXPECT_EQ(logged("zone enter player"), c.touches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterCapsuleTest, TriggerTouches,
    ::testing::Combine(
        ::testing::Values(
            TouchCase{"inside", {0.3f, 0.2f, 0}, true}, TouchCase{"sideNear", {1.505f, 0, 0}, true},
            TouchCase{"sideApart", {1.53f, 0, 0}, false}, TouchCase{"belowNear", {0, -2.005f, 0.5f}, true},
            TouchCase{"belowApart", {0, -2.03f, 0.5f}, false},
            // Bullet rounds a box's edges by its collision margin (0.04): near its
            // corner the capsule comes in a little to touch it either way.
            TouchCase{"cornerNear", {1 + 0.48f * kDiagonal, 1.2f, 1 + 0.48f * kDiagonal}, true},
            TouchCase{"cornerApart", {1 + 0.53f * kDiagonal, 1.2f, 1 + 0.53f * kDiagonal}, false}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Turned" : "Unturned");
    });

// A wall ahead that comes, moves into the way or goes while the player walks toward it is met as
// it is after the change, however recently the player looked around.
struct WallChange {
    const char* name;
    std::function<void(SceneObject&)> before, during;
    bool blocks;
};
void PrintTo(const WallChange& c, std::ostream* os) {
    *os << c.name;
}

class ChangingWalls : public CharacterCapsuleTest, public ::testing::WithParamInterface<WallChange> {};

TEST_P(ChangingWalls, AreMetAsTheyAreNow) {
    floor();
    SceneObject& wall = box("wall", {1, 1, 0}, {0.2f, 4, 4});  // its face at x = 0.9
    player({0, 1 + kSkin, 0});
    GetParam().before(wall);
    start();
    walk({5, 0, 0}, 1);
    GetParam().during(wall);
    walk({5, 0, 0}, 40);
    // Stopped a skin short of the face, not where the player would next look around.
    if (GetParam().blocks)
        EXPECT_NEAR(at().x, 0.9f - 0.5f - kSkin, 0.01f);
    else
        EXPECT_GT(at().x, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, ChangingWalls,
                         ::testing::Values(WallChange{"Appears", [](SceneObject& w) { w.setActive(false); },
                                                      [](SceneObject& w) { w.setActive(true); }, true},
                                           WallChange{"MovesIn",
                                                      [](SceneObject& w) {
                                                          w.setPosition({1, 1, 3});
                                                      },
                                                      [](SceneObject& w) {
                                                          w.setPosition({1, 1, 0});
                                                      },
                                                      true},
                                           WallChange{"Goes", [](SceneObject&) {},
                                                      [](SceneObject& w) { w.setActive(false); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving things are looked through one by one while they are few, and found in the broadphase when
// there are many; a kinematic body in the way stops the player either way.
class Crowds : public CharacterCapsuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(Crowds, StillMeetWhatIsInTheWay) {
    floor();
    for (int i = 0; i < GetParam(); ++i)
        box("crowd" + std::to_string(i), {-10.0f - i % 10, 1, -5.0f - i / 10}, {0.5f, 0.5f, 0.5f})
            .addComponent<Rigidbody>()
            .setKinematic(true);
    SceneObject& block = box("block", {1, 1, 0}, {0.2f, 2, 2});  // its face at x = 0.9
    block.addComponent<Rigidbody>().setKinematic(true);
    player({0, 1 + kSkin, 0});
    start();
    walk({5, 0, 0}, 20);
    EXPECT_NEAR(at().x, 0.9f - 0.5f - kSkin, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, Crowds, ::testing::Values(0, 80),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

// Movers that came before the one in the way, and went, leave it where the player meets it.
TEST_F(CharacterCapsuleTest, MoversThatGoLeaveTheRestInTheWay) {
    floor();
    std::vector<SceneObject*> early;
    for (int i = 0; i < 4; ++i) {
        early.push_back(&box("early" + std::to_string(i), {-10.0f - 2 * i, 1, 5}, {0.5f, 0.5f, 0.5f}));
        early.back()->addComponent<Rigidbody>().setKinematic(true);
    }
    SceneObject& block = box("block", {1, 1, 0}, {0.2f, 2, 2});  // its face at x = 0.9
    block.addComponent<Rigidbody>().setKinematic(true);
    player({0, 1 + kSkin, 0});
    start();
    walk({0, 0, 0}, 2);
    early[0]->setActive(false);
    early[2]->setActive(false);
    steps(1);
    block.setPosition({1, 1, 0.5f});  // moved since they went
    walk({5, 0, 0}, 20);
    EXPECT_NEAR(at().x, 0.9f - 0.5f - kSkin, 0.01f);
}

// Whatever is put into a capsule standing clear of everything, it gets out of on its next move.
struct Intrusion {
    const char* name;
    std::function<void(SceneObject& thing)> make;
};
void PrintTo(const Intrusion& i, std::ostream* os) {
    *os << i.name;
}

class Intrusions : public CharacterCapsuleTest, public ::testing::WithParamInterface<Intrusion> {};

TEST_P(Intrusions, AreLeftOnTheNextMove) {
    floor();
    SceneObject& thing = box("thing", {4, 1, 0}, {1, 4, 4});
    GetParam().make(thing);
    player({0, 1 + kSkin, 0});
    start();
    walk({0, 0, 0}, 3);
    thing.setPosition({0.8f, 1, 0});  // its face 0.2 into the player
    steps(1);
    walk({0, 0, 0}, 1);
    EXPECT_LE(at().x, -0.2f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(CharacterCapsuleTest, Intrusions,
                         ::testing::Values(Intrusion{"StaticWall", [](SceneObject&) {}},
                                           Intrusion{"KinematicBody",
                                                     [](SceneObject& t) {
                                                         t.addComponent<Rigidbody>().setKinematic(true);
                                                     }},
                                           Intrusion{"OtherCapsule",
                                                     [](SceneObject& t) {
                                                         t.getComponent<BoxCollider>()->setEnabled(false);
                                                         t.addComponent<CharacterCapsule>().setRadius(0.5f);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterCapsuleTest, BodiesBounceOffItAndBlockItSideways) {
    floor();
    SceneObject& b = ball("ball", {3, 0.5f, 0});
    body(b).setVelocity({-4, 0, 0});
    player({0, 1 + kSkin, 0});
    start();
    walk({0, 0, 0}, 30);
    EXPECT_NEAR(at().x, 0, 1e-6f) << "not pushed";
    EXPECT_GE(b.position().x, 1 - 0.02f);
    walk({3, 0, 0}, 30);
    EXPECT_LE(at().x, b.position().x - 1) << "not through it";
}

TEST_F(CharacterCapsuleTest, PlacedInsideAWallItGetsOutFirst) {
    floor();
    box("wall", {3, 1, 0}, {1, 4, 40});
    player({2.2f, 1 + kSkin, 0});  // 0.2 into the wall's face
    start();
    walk({0, 0, 0}, 1);
    EXPECT_LE(at().x, 2.0f + 1e-3f);
    walk({6, 0, 0}, 20);
    EXPECT_LE(at().x, 2.0f) << "and stays out";
}

TEST_F(CharacterCapsuleTest, HeadHitsTheCeiling) {
    floor();
    box("ceiling", {0, 3, 0}, {10, 0.2f, 10});  // underside at 2.9
    player({0, 1 + kSkin, 0});
    start();
    pc_->move({0, 3, 0});
    EXPECT_EQ(pc_->collisionFlags(), CharacterCapsule::kAbove);
    EXPECT_NEAR(at().y, 2.9f - 1 - kSkin, 0.005f);
}

TEST_F(CharacterCapsuleTest, ScaleSizesTheCapsule) {
    floor();
    player({0, 5, 0}).object().setLocalScale({2, 2, 2});
    start();
    walk({0, 0, 0}, 100);
    EXPECT_NEAR(at().y, 2 + kSkin, 0.005f);
}

TEST_F(CharacterCapsuleTest, DisabledItDoesNotMove) {
    floor();
    player({0, 1 + kSkin, 0});
    start();
    pc_->setEnabled(false);
    EXPECT_EQ(pc_->move({1, 0, 0}), CharacterCapsule::kNone);
    EXPECT_EQ(at(), Vec3(0, 1 + kSkin, 0));
}

}  // namespace
}  // namespace qb::test
