/*
 * Derives the view and projection matrices from the object's pose and the public fields, and keeps
 * the camera in RenderList while it is enabled. The fields stay as they were set; projection reads
 * them through the effective getters, which bring them into range on each call.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/render/RenderList.h"

namespace qb {

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("near", &Camera::nearClip);
    t.field("far", &Camera::farClip);
    t.field("clearColor", &Camera::clearColor);
    t.field("horizonColor", &Camera::horizonColor);
    t.field("fogStart", &Camera::fogStart);
    t.field("depth", &Camera::depth);
}

Camera::~Camera() {
    // Erasing a camera that OnDisable already took out does nothing.
    RenderList::remove(*this);
}

void Camera::OnEnable() {
    RenderList::add(*this);
}
void Camera::OnDisable() {
    RenderList::remove(*this);
}

Mat4 Camera::view() const {
    const SceneObject& o = object();
    const Quat q = o.rotation();
    const Vec3 p = o.position();
    const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    // The inverse of a rotation then a translation: the rotated axes as rows, the position undone.
    Mat4 v;
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = axes[row].x;
        v.at(row, 1) = axes[row].y;
        v.at(row, 2) = axes[row].z;
        // An unturned camera at z -10 gets 10 here, so the world origin lies 10 units ahead.
        v.at(row, 3) = -dot(axes[row], p);
    }
    return v;
}

float Camera::effectiveNear() const {
    return std::max(nearClip, 0.01f);
}
float Camera::effectiveFar() const {
    // Starts from the effective near plane, so the projection's division by far minus near cannot
    // hit zero: near 5 with far 2 gives 5.01.
    return std::max(farClip, effectiveNear() + 0.01f);
}
float Camera::effectiveFieldOfView() const {
    return std::clamp(fieldOfView, 1.0f, 179.0f);
}

Mat4 Camera::projection(float aspect) const {
    return Mat4::perspective(effectiveFieldOfView(), aspect > 0 ? aspect : 1.0f, effectiveNear(),
                             effectiveFar());
}

}  // namespace qb
