/*
 * Samples what lies under the helicopter once per physics step and keeps the verdict in
 * dontdestroy. FixedUpdate refreshes both hits and then the flag. HelicopterController reads the
 * flag when a contact begins, so a landing is judged by the latest physics step.
 */
#include "game/objectives/parkdistance.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void parkdistance::describe(TypeInfo<parkdistance>& t) {
    using P = parkdistance;
    t.field("ray1Point", &P::ray1Point);
    t.field("ray2Point", &P::ray2Point);
    t.field("parkPointFr", &P::parkPointFr).optional();
    t.field("parkPointFl", &P::parkPointFl).optional();
    t.field("parkPointRr", &P::parkPointRr).optional();
    t.field("parkPointRl", &P::parkPointRl).optional();
    t.field("layer", &P::layer);
    t.field("raycast1offsetZ", &P::raycast1offsetZ);
    t.field("raycast1offsetY", &P::raycast1offsetY);
    t.field("raycast1offsetX", &P::raycast1offsetX);
    t.field("raycast2offsetZ", &P::raycast2offsetZ);
    t.field("raycast2offsetY", &P::raycast2offsetY);
    t.field("raycast2offsetX", &P::raycast2offsetX);
    t.field("RayCastRange", &P::RayCastRange);
    t.field("dontdestroy", &P::dontdestroy);
    t.field("explosion", &P::explosion).optional();
}

std::optional<RaycastHit> parkdistance::cast(const SceneObject& point, Vec3 offset) const {
    // Down is taken in the point's own frame, so the ray leans with the helicopter when it tilts,
    // while the offset does not turn.
    const Vec3 down = point.rotation() * Vec3{0, -1, 0};
    return scene().physics().raycast(point.position() + offset, down * RayCastRange);
}

void parkdistance::FixedUpdate() {
    hit1 = cast(*ray1Point, {raycast1offsetX, raycast1offsetY, raycast1offsetZ});
    hit2 = cast(*ray2Point, {raycast2offsetX, raycast2offsetY, raycast2offsetZ});
    // A ray that strikes nothing gives an empty result and counts as no building.
    auto building = [](const std::optional<RaycastHit>& h) { return h && h->object->hasTag(kBuildingTag); };
    dontdestroy = building(hit1) && building(hit2);
}

// HelicopterController::OnCollisionEnter tests the same two tags as literals, so a renamed tag
// must change there too.
bool parkdistance::countsAsLanding(const SceneObject& other) const {
    return other.hasTag(kGroundTag) || (dontdestroy && other.hasTag(kBuildingTag));
}

}  // namespace qb
