#pragma once
// Counts a level's objective and time rewards up on screen, one step a frame, one after the other,
// then shows the total and adds it to the stored cash total.
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Text;

class CashManager : public Component {
public:
    static void describe(TypeInfo<CashManager>& t);

    void Start() override;

    void GoForReward(int objC, int timeC);
    void goForTotatCash();

    Text* objReward = nullptr;
    Text* timeReward = nullptr;
    int objRewardCashCount = 0;
    int timeRewardCashCount = 0;
    int count1 = 0;
    int count2 = 0;
    SceneObject* totalReward = nullptr;
    Text* totalRewardAmount = nullptr;
    int previousCash = 0;

private:
    Sequence ObjReward();
    Sequence TimeReward();
};

}  // namespace qb
