// Keys report the frame they went down and the frame they went up, once each.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"

namespace qb {
namespace {

TEST(InputKeys, DownAndUpLastOneFrame) {
    Input input;
    const Input::Id back = input.keyId("escape");
    input.setKey(back, true);
    EXPECT_TRUE(input.key(back));
    EXPECT_TRUE(input.keyDown(back));
    EXPECT_FALSE(input.keyUp(back));
    // Ends the edges but not the hold: the key stays down until it is released.
    input.endFrame();
    input.setKey(back, true);  // held: no new edge
    EXPECT_FALSE(input.keyDown(back));
    input.setKey(back, false);
    EXPECT_TRUE(input.keyUp(back));
    // A repeated release in the same frame must not wipe out the edge already recorded.
    input.setKey(back, false);
    EXPECT_TRUE(input.keyUp(back)) << "still the frame it went up";
    input.endFrame();
    EXPECT_FALSE(input.keyUp(back));
    input.setKey(back, false);
    EXPECT_FALSE(input.keyUp(back)) << "a key that was not held does not go up";
}

TEST(InputKeys, ATapWithinOneFrameShowsBothEdges) {
    Input input;
    const Input::Id back = input.keyId("escape");
    input.setKey(back, true);
    // Both changes fall before endFrame(), so code that polls once a frame still notices the tap
    // although the key is no longer held.
    input.setKey(back, false);
    EXPECT_TRUE(input.keyDown(back));
    EXPECT_TRUE(input.keyUp(back));
    EXPECT_FALSE(input.key(back));
    // Drops pending edges at once, without waiting for the frame to end.
    input.clearAll();
    EXPECT_FALSE(input.keyUp(back));
}

}  // namespace
}  // namespace qb
