#pragma once
// Tolerant comparisons of vectors, angles and rotations that print both sides when they fail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Math.h"

namespace qb::test {

inline std::string show(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline ::testing::AssertionResult nearVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

// Equal as directions on the circle: 359.9 and -0.1 are the same angle.
inline ::testing::AssertionResult sameAngle(float actual, float expected, float tol = 1e-3f) {
    if (std::fabs(deltaAngle(actual, expected)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

// Equal as rotations, whatever the sign of the quaternion: they carry the axes to the same places.
inline ::testing::AssertionResult sameRotation(Quat actual, Quat expected, float tol = 1e-4f) {
    for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()})
        if (!nearVec(actual * axis, expected * axis, tol))
            return ::testing::AssertionFailure() << "rotations differ: eulers " << show(actual.eulerAngles())
                                                 << " and " << show(expected.eulerAngles());
    return ::testing::AssertionSuccess();
}

}  // namespace qb::test
