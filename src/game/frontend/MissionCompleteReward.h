#pragma once
// On the mission-complete panel: when it opens, the level's cash is counted as the objective reward
// and the seconds left on the mission clock as the time reward.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class MissionCompleteReward : public Component {
public:
    static void describe(TypeInfo<MissionCompleteReward>& t);

    void OnEnable() override;

private:
    bool counted_ = false;  // once per level: reopening the panel counts nothing again
};

}  // namespace qb
