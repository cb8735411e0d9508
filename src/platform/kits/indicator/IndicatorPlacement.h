#pragma once
// Where an off-screen indicator goes for an object the camera sees at a point of its view space: over
// the object while it is on screen, else on the screen's edge (kept `inset` inside it) in the object's
// direction from the screen's centre. Screen units have their origin at the screen's centre, y up.
#include "platform/engine/Math.h"

namespace qb {

struct IndicatorPlacement {
    bool onScreen = false;
    Vec2 point;
    float angle = 0;  // degrees counter-clockwise from screen right: the way to the object

    // projX, projY: the projection's scale of view x and y (1 / tan of the half field of view, x over
    // the aspect); half: half the screen's size in screen units.
    static IndicatorPlacement of(Vec3 viewPoint, float projX, float projY, float nearClip, Vec2 half,
                                 float inset);
};

}  // namespace qb
