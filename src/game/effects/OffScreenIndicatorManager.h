#pragma once
// The off-screen marker of an enemy or a spawn point: at start it asks the scene's handler for its
// images, every second until a handler is there; the kit's base places them from then on. An enemy's
// death switches its pointer off for good.
#include "game/effects/IndicatorType.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/enemy/EnemyDeathListener.h"
#include "platform/kits/indicator/OffScreenIndicator.h"

namespace qb {

class OffScreenIndicatorManager : public OffScreenIndicator, public EnemyDeathListener {
public:
    static void describe(TypeInfo<OffScreenIndicatorManager>& t);

    void Start() override;
    void SetObjectIndicators();
    void DestroyPointer();

    // EnemyDeathListener: the death handling removes the dying enemy's marker.
    void OnEnemyMarkerRemoved(SceneObject& enemy) override;

    IndicatorType indicatorType = IndicatorType::EnemyBumbleBee;
    bool showOnScreen = false;  // also a target image over the object while it is in view
};

}  // namespace qb
