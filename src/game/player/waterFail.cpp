#include "game/player/waterFail.h"

#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void waterFail::describe(TypeInfo<waterFail>&) {}

void waterFail::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
}

void waterFail::OnTriggerEnter(SceneObject& other) {
    if (other.layer() != kWaterLayer || onetime) return;
    onetime = true;
    // A finger still on the stick would walk the wolf on behind the failure panel.
    levelmanager->ResetJoySticks();
    levelmanager->levelFail();
}

}  // namespace qb
