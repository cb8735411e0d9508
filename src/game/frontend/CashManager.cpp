/*
 * The stages form a chain: GoForReward starts ObjReward, its end starts TimeReward, and the end of
 * that calls goForTotatCash. count1 and count2 carry the results along, and the sum paid out comes
 * from them rather than from the requested rewards.
 */
#include "game/frontend/CashManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace qb {

namespace {

// Dollars added per step: an objective reward of 1000 takes 40 steps.
constexpr int kObjectiveStep = 25;
constexpr int kTimeStep = 5;
// Shorter than any frame: each count advances one step a frame.
constexpr double kObjectiveStepSeconds = 0.0000001;
constexpr double kTimeStepSeconds = 0.0005;

std::string dollars(int amount) {
    return "$ " + std::to_string(amount);
}

}  // namespace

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
    t.op("GoForReward", &CashManager::GoForReward);
    t.op("goForTotatCash", &CashManager::goForTotatCash);
}

// GoForReward does not clear the counts, so it relies on this having run first.
void CashManager::Start() {
    count1 = 0;
    count2 = 0;
}

void CashManager::GoForReward(int objC, int timeC) {
    objRewardCashCount = objC;
    timeRewardCashCount = timeC;
    startSequence("ObjReward", ObjReward());
}

Sequence CashManager::ObjReward() {
    for (;;) {
        co_await seconds(kObjectiveStepSeconds);
        count1 += kObjectiveStep;
        // A target of 60 shows 25, 50 and 75, and 75 is what enters the total.
        objReward->setText(dollars(count1));
        // Reaching or passing: a target that is not a multiple of the step still ends the count.
        if (count1 >= objRewardCashCount) {
            // Starting the time count only here keeps the two from running together and makes
            // count1 final before the total is formed.
            startSequence("TimeReward", TimeReward());
            stopSequence("ObjReward");
            co_return;
        }
    }
}

Sequence CashManager::TimeReward() {
    for (;;) {
        co_await seconds(kTimeStepSeconds);
        count2 += kTimeStep;
        timeReward->setText(dollars(count2));
        if (count2 >= timeRewardCashCount) {
            goForTotatCash();
            stopSequence("TimeReward");
            co_return;
        }
    }
}

// A further call would add the same counts to the stored cash again, so it must run once per
// reward.
void CashManager::goForTotatCash() {
    totalRewardAmount->setText(std::to_string(count1 + count2));
    Prefs& prefs = engine().prefs();
    // A missing entry counts as 0. With 500 stored and counts of 75 and 30, 605 is written back,
    // and previousCash then holds that new total.
    previousCash = prefs.getInt("PlayerCash", 0);
    previousCash += count1 + count2;
    prefs.setInt("PlayerCash", previousCash);
    prefs.save();
    totalReward->setActive(true);
}

}  // namespace qb
