/*
 * Registers the component's fields with the type system under their member names. The four
 * references to texts and scene objects are optional, while the integer counters and previousCash
 * are not.
 */
#include "game/frontend/CashManager.h"

#include "platform/engine/ui/Text.h"

namespace qb {

void CashManager::describe(TypeInfo<CashManager>& t) {
    t.field("objReward", &CashManager::objReward).optional();
    t.field("timeReward", &CashManager::timeReward).optional();
    t.field("objRewardCashCount", &CashManager::objRewardCashCount);
    t.field("timeRewardCashCount", &CashManager::timeRewardCashCount);
    t.field("count1", &CashManager::count1);
    t.field("count2", &CashManager::count2);
    t.field("totalReward", &CashManager::totalReward).optional();
    t.field("totalRewardAmount", &CashManager::totalRewardAmount).optional();
    t.field("previousCash", &CashManager::previousCash);
}

}  // namespace qb
