#pragma once
// 4×4 matrices for drawing, column-major as OpenGL takes them: at(row, col) = m[col * 4 + row].
// Points are columns (M * p), so A * B applies B first. Spaces follow Math.h: left-handed, y up.
#include <array>

#include "platform/engine/Math.h"

namespace qb {

class SceneObject;

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    // Scale, then rotate, then translate: a transform's local matrix.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // From view space (x right, y up, z forward, as the camera sees) to OpenGL clip space, depth -1 at
    // the near plane and 1 at the far one. fovY is the vertical field of view in degrees.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // The world transform of an object through its whole parent chain, so a non-uniform scale over a
    // rotation skews exactly as SceneObject::transformPoint does.
    static Mat4 world(const SceneObject& obj);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vec3 column(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2]}; }

    Mat4 operator*(const Mat4& o) const;
    // The affine part only: no perspective divide.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
};

}  // namespace qb
