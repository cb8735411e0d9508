/*
 * Steps the Gameplay scene frame by frame and watches the opacity and the enabled flag of the
 * full-screen cover while its fade sequences run. Starting the fader darkens the cover, holds it
 * and clears it again; stopping it goes straight to the clearing part, and only if the cover is
 * showing. The sequences follow game time, so a frozen game holds them where they are.
 */
#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "game/ui/FadeInOut.h"
#include "platform/engine/ui/Image.h"

namespace qb {
namespace {

struct Cover {
    float alpha;
    bool enabled;
};

class Fader : public ::testing::Test {
protected:
    Fader() : run_(0) {
        run_.run(1);
        fader_ = run_.scene().findObjectOfType<FadeInOut>();
        cover_ = fader_->screenFade;
    }
    Cover cover() const { return {cover_->color.a, cover_->enabled()}; }
    test::GameplayRun run_;
    FadeInOut* fader_ = nullptr;
    Image* cover_ = nullptr;
};

// At 60 frames a second: dark after half a second, held a second, gone half a second later.
TEST_F(Fader, StartCoversHoldsAndUncoversInAboutTwoSeconds) {
    // Copied before the fade, to compare with the colour at the end.
    const Color tint = cover_->color;
    fader_->start();
    EXPECT_TRUE(cover().enabled);
    // From transparent, its first step taken at once.
    EXPECT_NEAR(cover().alpha, 1.0f / 30, 1e-4);
    // Each frame adds 1/30. With the step taken at the start, 27 frames make 28/30, just short of
    // opaque, and three more make 31/30.
    run_.run(27);
    EXPECT_LT(cover().alpha, 1);
    run_.run(3);
    EXPECT_GE(cover().alpha, 1) << "opaque half a second after start";
    run_.run(55);
    EXPECT_TRUE(cover().enabled) << "held for a second";
    EXPECT_GE(cover().alpha, 1);
    run_.run(25);
    EXPECT_TRUE(cover().enabled);
    EXPECT_GT(cover().alpha, 0.05f);
    run_.run(10);
    EXPECT_FALSE(cover().enabled) << "disabled about two seconds after start";
    EXPECT_LE(cover().alpha, 0.05f);
    EXPECT_EQ(cover_->color.r, tint.r) << "only the opacity changes";
    EXPECT_FALSE(fader_->isSequenceRunning("ScreenFadeIn"));
    run_.run(5);
    EXPECT_FALSE(fader_->isSequenceRunning("ScreenFadeOut"));
}

TEST_F(Fader, AtTimeScaleZeroTheCoverIsEnabledButStandsStill) {
    run_.engine().time().setTimeScale(0);
    // The first step is taken inside start() from the current frame's time. Without this frame it
    // would still be 1/60 s, and the cover would not stay at 0.
    run_.run(1);  // a frozen frame: its frame time is 0
    fader_->start();
    run_.run(120);
    EXPECT_TRUE(cover().enabled);
    EXPECT_NEAR(cover().alpha, 0, 1e-6);
    run_.engine().time().setTimeScale(1);
    run_.run(31);
    EXPECT_GE(cover().alpha, 1) << "resumes when game time runs";
}

TEST_F(Fader, StopOnAnIdleFaderShowsNothingAndWhileEnabledJumpsToOpaque) {
    fader_->stop();
    EXPECT_FALSE(cover().enabled);
    run_.run(40);
    EXPECT_FALSE(cover().enabled);

    cover_->setEnabled(true);
    fader_->stop();
    EXPECT_GE(cover().alpha, 1.0f - 1.0f / 30 - 1e-4f) << "one step below opaque in its first frame";
    // The cover is switched off at an opacity of 0.05 or less, about 29 steps from opaque, so 40
    // frames are enough.
    run_.run(40);
    EXPECT_FALSE(cover().enabled);
}

}  // namespace
}  // namespace qb
