/*
 * Builds the transform and projection matrices and applies them to points and directions. The
 * builders start from the identity that a new Mat4 holds and write only the cells that differ.
 * World transforms are local matrices multiplied up the parent chain.
 */
#include "platform/engine/render/Mat4.h"

#include <cmath>

#include "platform/engine/SceneObject.h"

namespace qb {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // Columns are the rotated axes, taken from Quat's own rotation so both can never disagree.
    const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Equals translation * rotation * scaling without the two full products. Scaling whole columns
// stretches along the object's own axes; scaling rows would stretch along the parent's.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    const float k[3] = {s.x, s.y, s.z};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.at(row, c) *= k[c];
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// The caller must pass a non-zero aspect and differing n and f, as both are divided by.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    // A 90 degree field gives a focal of 1.
    const float focal = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = focal / aspect;
    r.at(1, 1) = focal;
    // With n 1 and f 3 these cells are 2 and -3: z 1 gives -1 / 1 = -1, and z 3 gives 3 / 3 = 1.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Makes w the view depth, so the divide shrinks distant things; the identity's 1 in the corner
    // must go.
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::world(const SceneObject& obj) {
    Mat4 w = trs(obj.localPosition(), obj.localRotation(), obj.localScale());
    // Each parent multiplies from the left because it applies after everything below it.
    for (const SceneObject* p = obj.parent(); p; p = p->parent())
        w = trs(p->localPosition(), p->localRotation(), p->localScale()) * w;
    return w;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves the translation out, and any scale still changes the length.
Vec3 Mat4::transformDirection(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

}  // namespace qb
