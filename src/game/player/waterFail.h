#pragma once
// On the wolf: touching a water volume ends the attempt at once, without damage.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LevelManager;

class waterFail : public Component {
public:
    // The physics layer of the water volumes.
    static constexpr int kWaterLayer = 13;

    static void describe(TypeInfo<waterFail>& t);

    void Start() override;
    void OnTriggerEnter(SceneObject& other) override;

private:
    LevelManager* levelmanager = nullptr;
    bool onetime = false;  // the level has been failed by water already
};

}  // namespace qb
