#pragma once
// The scene's maker of off-screen marker images: for a kind of marked object it spawns the pointer
// or the target image of the first catalogue entry of that kind's name, under indicatorParentObject.
#include <string>
#include <vector>

#include "game/effects/IndicatorType.h"
#include "game/effects/OffScreenIndicatorType.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;

class OffScreenIndicatorHandler : public Component {
public:
    static void describe(TypeInfo<OffScreenIndicatorHandler>& t);

    // The handler that started last and is still there; none before any starts.
    static OffScreenIndicatorHandler* instance;

    void Start() override;
    void OnDestroy() override;

    // The image widget of a new copy named ownerName + "_Pointer" / "_Target", or none when the
    // catalogue serves no entry for that kind.
    Image* GetPointerImage(const std::string& ownerName, IndicatorType indicatorType);
    Image* GetTargetImage(const std::string& ownerName, IndicatorType indicatorType);

    std::vector<OffScreenIndicatorType> offScreenIndicatorTypeList;
    SceneObject* indicatorParentObject = nullptr;
    // The entry the last lookup found, or none.
    const OffScreenIndicatorType* offScreenIndicatorType = nullptr;

private:
    Image* spawnImage(const std::string& ownerName, IndicatorType indicatorType, bool pointer);
};

}  // namespace qb
