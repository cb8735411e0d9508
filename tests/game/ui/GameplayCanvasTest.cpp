// The gameplay canvas as authored: each loose control sits in the panel of the controls it goes with,
// and the mini-objective panel starts closed.
#include <gtest/gtest.h>

#include <string>

#include "../GameplayRun.h"
#include "game/ui/UiManager.h"

namespace qb {
namespace {

using State = UiManager::UiStates;

TEST(GameplayCanvas, ShootButtonShowsWithTheWolfsControlsAndCarFuelWithTheHelicopters) {
    test::GameplayRun run(0);
    run.run(1);
    auto* ui = run.scene().findObjectOfType<UiManager>();
    ASSERT_NE(ui, nullptr);
    SceneObject& shoot = run.object("shootButton");
    SceneObject& fuel = run.object("carFuel");
    // On the objective panel.
    EXPECT_FALSE(shoot.activeInHierarchy());
    EXPECT_FALSE(fuel.activeInHierarchy());

    for (int s = 0; s <= static_cast<int>(State::nothing); ++s) {
        ui->ChangeUiState(s);
        EXPECT_EQ(shoot.activeInHierarchy(), s == static_cast<int>(State::wolfControls)) << "state " << s;
        EXPECT_EQ(fuel.activeInHierarchy(), s == static_cast<int>(State::heliControls)) << "state " << s;
        // A pause shows its panel over whatever controls are on, and changes none of them.
        const bool shootOn = shoot.activeInHierarchy(), fuelOn = fuel.activeInHierarchy();
        ui->OnPausePannel();
        EXPECT_EQ(shoot.activeInHierarchy(), shootOn) << "paused in state " << s;
        EXPECT_EQ(fuel.activeInHierarchy(), fuelOn) << "paused in state " << s;
        ui->OnResume();
    }

    // The level's end hides both behind the mission-complete panel.
    ui->ChangeUiState(static_cast<int>(State::wolfControls));
    run.levelManager().levelComplete();
    run.run(150);
    ASSERT_TRUE(ui->missionCompletepannel->activeInHierarchy());
    EXPECT_FALSE(shoot.activeInHierarchy());
    EXPECT_FALSE(fuel.activeInHierarchy());
}

TEST(GameplayCanvas, TheMiniObjectivePanelStaysClosedUntilItOpens) {
    test::GameplayRun run(0);
    run.run(1);
    SceneObject& panel = run.object("miniObj");
    EXPECT_EQ(panel.localScale().x, 0);
    run.levelManager().HitOkay();
    int frames = 0;
    while (run.traced({{"ev", "anim"}, {"obj", "miniObj"}, {"clip", "MiniObjective"}}).empty()) {
        ASSERT_EQ(panel.localScale().x, 0) << "frame " << frames << " after OK";
        ASSERT_LT(++frames, 120) << "the panel never opened";
        run.run(1);
    }
    run.run(30);  // the opening takes 0.4 s
    EXPECT_EQ(panel.localScale().x, 1);
}

}  // namespace
}  // namespace qb
