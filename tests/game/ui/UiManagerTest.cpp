#include <gtest/gtest.h>

#include <optional>

#include "../GameplayRun.h"
#include "game/ui/UiManager.h"

namespace qb {
namespace {

TEST(UiManagerInstance, IsTheScenesControllerFromCreationAndGoesWithTheScene) {
    {
        test::GameplayRun run(std::nullopt);
        // Set on creation: other components' Start (and their Awake) can rely on it.
        ASSERT_NE(UiManager::_instance, nullptr);
        EXPECT_EQ(UiManager::_instance, run.scene().findObjectOfType<UiManager>());
        EXPECT_EQ(UiManager::_instance->playerCurrentType, UiManager::PlayerCurrentType::Wolf);
        EXPECT_EQ(UiManager::_instance->gamePlaySceneName, "Gameplay");
    }
    EXPECT_EQ(UiManager::_instance, nullptr) << "no controller outlives its scene";
}

// The old scene goes before the new one wakes, so its controller cannot unregister the new one.
TEST(UiManagerInstance, AReloadedSceneRegistersItsOwnController) {
    test::GameplayRun run(0);
    run.run(1);
    run.engine().scenes().loadScene("Gameplay");
    run.run(1);
    ASSERT_NE(UiManager::_instance, nullptr);
    EXPECT_EQ(UiManager::_instance, run.scene().findObjectOfType<UiManager>());
}

}  // namespace
}  // namespace qb
