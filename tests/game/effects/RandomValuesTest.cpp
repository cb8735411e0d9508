// Light orbs: a colour of at least half brightness, targets never below height 10, hops that end
// exactly on their targets however long the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../platform/engine/EngineFixture.h"
#include "app/AllTypes.h"
#include "game/effects/RandomValues.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {
namespace {

// Steps the orb component through the fixture's frame loop and reads back its public colour, its
// object's position and the renderer beside it. The orbs are made with orb() before start(), and
// run() then advances the frames. Draws are random, so the tests check limits over many orbs or
// frames, or pick start heights whose outcome is the same for every draw. The colour conversion is
// a static function and is tested without an engine.
class RandomValuesTest : public test::EngineFixture {
protected:
    RandomValuesTest() { registerAllTypes(); }
    RandomValues& orb(Vec3 at) {
        SceneObject& o = object("orb");
        o.setPosition(at);
        o.addComponent<MeshRenderer>();
        return o.addComponent<RandomValues>();
    }
};

TEST(RandomValuesColourTest, HueSaturationValueGivesTheExpectedColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn, so 2/3 is blue. The smallest channel is v * (1 - s): hue
    // 0.5 with s = 0.5 and v = 1 keeps green and blue at 1 and lifts red to 0.5.
    for (const Case& c : {Case{0, 1, 1, {1, 0, 0, 1}}, Case{1.0f / 3, 1, 1, {0, 1, 0, 1}},
                          Case{2.0f / 3, 1, 0.5f, {0, 0, 0.5f, 1}}, Case{0.5f, 0.5f, 1, {0.5f, 1, 1, 1}},
                          Case{0.9f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},  // grey
                          Case{1, 0, 1, {1, 1, 1, 1}}}) {              // white; hue 1 is hue 0
        const Color got = RandomValues::fromHsv(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f) << c.h;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f) << c.h;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f) << c.h;
        EXPECT_EQ(got.a, 1);
    }
}

TEST_F(RandomValuesTest, EveryOrbIsAtLeastHalfBrightAndColoursItsOwnSurface) {
    std::vector<RandomValues*> orbs;
    for (int i = 0; i < 200; ++i) orbs.push_back(&orb({0, 20, 0}));
    start();
    run(1);
    float lowest = 1, palest = 0;
    for (const RandomValues* o : orbs) {
        const Color c = o->colour;
        const float value = std::max({c.r, c.g, c.b});
        // Recovers the saturation from the finished colour: (0.5, 1, 1) gives 1 - 0.5 / 1 = 0.5.
        // Black would divide by zero, so it counts as 0.
        const float saturation = value > 0 ? 1 - std::min({c.r, c.g, c.b}) / value : 0;
        lowest = std::min(lowest, value);
        palest = std::max(palest, 1 - saturation);
        EXPECT_GE(value, 0.5f - 1e-6f);
        EXPECT_EQ(c.a, 1);
        const MeshRenderer& surface = *o->object().getComponent<MeshRenderer>();
        EXPECT_EQ(surface.color.r, c.r);
        EXPECT_EQ(surface.color.b, c.b);
        EXPECT_TRUE(surface.emissive);
    }
    // Were values spread evenly from 0.5 to 1, all 200 orbs would miss the lowest tenth with odds
    // of 0.9^200, below one in a billion.
    EXPECT_LT(lowest, 0.55f) << "values reach down to half brightness";
    EXPECT_GT(palest, 0.95f) << "near-grey colours are drawn too";
    EXPECT_NE(orbs[0]->colour.r, orbs[1]->colour.r) << "two orbs draw their own colours";
}

TEST_F(RandomValuesTest, HeightsStayInTheBoxAndNeverBelowTen) {
    RandomValues& high = orb({5, 30, -5});
    RandomValues& low = orb({0, -3, 0});
    start();
    float highMin = 1e9f, highMax = -1e9f;
    for (int i = 0; i < 3000; ++i) {
        run(1);
        const Vec3 p = high.object().position();
        highMin = std::min(highMin, p.y);
        highMax = std::max(highMax, p.y);
        // The box is centred on the start position, here x = 5 and z = -5, hence the + 5 for z.
        // The small excess over 10 allows for rounding.
        EXPECT_LE(std::abs(p.x - 5), 10.0001f);
        EXPECT_LE(std::abs(p.z + 5), 10.0001f);
    }
    EXPECT_GE(highMin, 20 - 1e-4f);
    EXPECT_LE(highMax, 40 + 1e-4f);
    // The limits above would also hold for an orb that never moved; these two require it to come
    // within 2 units of both ends of 20 to 40.
    EXPECT_LT(highMin, 22.0f);
    EXPECT_GT(highMax, 38.0f);
    EXPECT_EQ(low.object().position().y, 10) << "a low orb rises to 10 and targets 10 exactly";
    EXPECT_EQ(low.initialPos.y, -3);
}

TEST_F(RandomValuesTest, ALongFrameStillEndsTheHopExactlyOnTheTarget) {
    // From height 0 the box spans -10 to 10, so every drawn height ends up as 10 and the result is
    // known in advance.
    RandomValues& o = orb({0, 0, 0});
    start();
    run(1);
    // The first hop, from height 0 up to 10, lasts at most 2 s: two one-second frames carry its
    // progress to 1 or past it, and the clamp puts the orb on the target, not beyond.
    run(2, 1.0f);
    EXPECT_EQ(o.object().position().y, 10);
}

}  // namespace
}  // namespace qb
