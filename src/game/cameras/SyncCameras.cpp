/*
 * Copies the camera's x, z and local heading every frame and leaves the object's height, pitch and
 * roll alone; cam must be assigned beforehand.
 */
#include "game/cameras/SyncCameras.h"

#include "platform/engine/SceneObject.h"

namespace qb {

void SyncCameras::describe(TypeInfo<SyncCameras>& t) {
    t.field("cam", &SyncCameras::cam);
}

void SyncCameras::Update() {
    SceneObject& self = object();
    const Vec3 camPos = cam->position();
    self.setPosition({camPos.x, self.position().y, camPos.z});
    const Vec3 own = self.localEulerAngles();
    self.setLocalEulerAngles({own.x, cam->localEulerAngles().y, own.z});
}

}  // namespace qb
