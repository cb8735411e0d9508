/*
 * Hands the level's cash and remaining seconds to the cash manager the first time the panel is
 * enabled.
 */
#include "game/frontend/MissionCompleteReward.h"

#include <algorithm>

#include "game/frontend/CashManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"

namespace qb {

void MissionCompleteReward::describe(TypeInfo<MissionCompleteReward>&) {}

void MissionCompleteReward::OnEnable() {
    if (counted_) return;
    counted_ = true;
    LevelManager* level = scene().findObjectOfType<LevelManager>();
    // During the clock's last second timeAmount is already -1, so the clamp turns that into a time
    // reward of 0.
    level->cashManager->GoForReward(level->levelCash, std::max(level->timeAmount, 0));
}

}  // namespace qb
