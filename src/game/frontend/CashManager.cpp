#include "game/frontend/CashManager.h"

#include "platform/engine/ui/Text.h"

namespace qb {

void CashManager::describe(TypeInfo<CashManager>& t) {
    t.field("objReward", &CashManager::objReward);
    t.field("timeReward", &CashManager::timeReward);
    t.field("objRewardCashCount", &CashManager::objRewardCashCount);
    t.field("timeRewardCashCount", &CashManager::timeRewardCashCount);
    t.field("count1", &CashManager::count1);
    t.field("count2", &CashManager::count2);
    t.field("totalReward", &CashManager::totalReward);
    t.field("totalRewardAmount", &CashManager::totalRewardAmount);
    t.field("previousCash", &CashManager::previousCash);
}

}  // namespace qb
