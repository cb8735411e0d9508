// Level selection in the real scene: the car-selection variant of the play buttons, and choices
// that name no level.
#include <gtest/gtest.h>

#include <memory>

#include "../../platform/engine/TempDir.h"
#include "app/AllTypes.h"
#include "game/frontend/LevelSelectionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"

namespace qb {
namespace {

// Loads the level selection scene into a quiet engine with a temporary data folder, then presses
// its buttons by name or calls its manager directly. A scene change takes effect in a later frame,
// so the tests read the panels first, run one frame, and then check the scene's name.
class LevelSelectionRun {
public:
    LevelSelectionRun() {
        registerAllTypes();
        EngineOptions o;
        o.assetsDir = QB_TEST_DIR "/../assets";
        o.dataDir = dir_.path();
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("LevelSelection");
        frames(1);
    }
    Engine& engine() { return *engine_; }
    LevelSelectionManager& manager() { return *LevelSelectionManager::_instance; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60);
    }
    // A failed ASSERT leaves only this function; the calling test goes on.
    void press(const char* button) {
        std::string why;
        ASSERT_TRUE(pressButton(*engine_->scene(), button, &why)) << why;
    }

private:
    // Declared before the engine so that it is destroyed after it: the data folder outlives its
    // user.
    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

TEST(LevelSelectionManager, WithCarSelectionBothPlayButtonsOpenItWithoutTheLoadingPanel) {
    for (const char* play : {"playButton", "quickPlayButton"}) {
        SCOPED_TRACE(play);
        LevelSelectionRun run;
        LevelSelectionManager& m = run.manager();
        m.isCarSelection = true;
        m.carSelectionSceneName = "MainMenu";
        run.press(play);
        // Read before the next frame, which replaces the scene that m and its panel belong to.
        EXPECT_FALSE(m.loadingPanel->activeSelf());
        run.frames(1);
        EXPECT_EQ(run.engine().scene()->name(), "MainMenu");
    }
}

TEST(LevelSelectionManager, AChoiceWithoutALevelIsRefused) {
    LevelSelectionRun run;
    LevelSelectionManager& m = run.manager();
    // Levels are indexed 0 to 9, so 10 is the first index past the end and -1 the last before the
    // start.
    m.OnLevelClick(10);
    m.OnLevelClick(-1);
    EXPECT_EQ(run.engine().prefs().getInt("LevelToLoad"), 0);
    EXPECT_EQ(m.previous, 0);
    // Written from outside the screen: no button writes it.
    run.engine().prefs().setInt("LevelToLoad", 12);
    run.press("quickPlayButton");
    EXPECT_TRUE(m.levelLockedPanel->activeSelf());
    EXPECT_FALSE(m.loadingPanel->activeSelf());
    // Gives a requested scene change the frame it needs; without it the name check would pass even
    // if a load were pending.
    run.frames(1);
    EXPECT_EQ(run.engine().scene()->name(), "LevelSelection");
}

}  // namespace
}  // namespace qb
