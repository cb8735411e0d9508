/*
 * The handler publishes itself through the static instance, and both getters go through
 * spawnImage. That turns the kind into its name, searches the catalogue for it, copies the chosen
 * template and hands back the copy's Image.
 */
#include "game/effects/OffScreenIndicatorHandler.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace qb {

OffScreenIndicatorHandler* OffScreenIndicatorHandler::instance = nullptr;

void OffScreenIndicatorHandler::describe(TypeInfo<OffScreenIndicatorHandler>& t) {
    t.field("offScreenIndicatorTypeList", &OffScreenIndicatorHandler::offScreenIndicatorTypeList);
    t.field("indicatorParentObject", &OffScreenIndicatorHandler::indicatorParentObject);
}

void OffScreenIndicatorHandler::Start() {
    instance = this;
}

void OffScreenIndicatorHandler::OnDestroy() {
    // A handler that started later may already have replaced this one, and its registration must
    // survive.
    if (instance == this) instance = nullptr;
}

Image* OffScreenIndicatorHandler::GetPointerImage(const std::string& ownerName, IndicatorType indicatorType) {
    return spawnImage(ownerName, indicatorType, true);
}

Image* OffScreenIndicatorHandler::GetTargetImage(const std::string& ownerName, IndicatorType indicatorType) {
    return spawnImage(ownerName, indicatorType, false);
}

Image* OffScreenIndicatorHandler::spawnImage(const std::string& ownerName, IndicatorType indicatorType,
                                             bool pointer) {
    if (offScreenIndicatorTypeList.empty()) return nullptr;
    static const std::vector<std::string> names = EnumNames<IndicatorType>::get();
    // The enum value is the index, so the enum must keep counting up from 0 in the order of
    // EnumNames: SpwanPoint is 2 and picks the third name.
    const std::string& wanted = names[static_cast<size_t>(indicatorType)];
    // Cleared first, so a kind without an entry does not leave the previous result behind. The
    // pointer refers into offScreenIndicatorTypeList and holds only until that list is changed.
    offScreenIndicatorType = nullptr;
    for (const OffScreenIndicatorType& entry : offScreenIndicatorTypeList)
        if (entry.indicatorName == wanted) {
            offScreenIndicatorType = &entry;
            break;
        }
    if (!offScreenIndicatorType) return nullptr;
    const SceneTemplate* tmpl =
        pointer ? offScreenIndicatorType->indicatorPointer : offScreenIndicatorType->indicatorTarget;
    if (!tmpl) return nullptr;
    SceneObject& copy = scene().spawnPresentation(*tmpl, indicatorParentObject);
    copy.setName(ownerName + (pointer ? "_Pointer" : "_Target"));
    return copy.getComponent<Image>();
}

}  // namespace qb
