#pragma once
// Flies its object for ever along smooth cubic Bézier curves whose control points lie at random
// around where it started. One curve is kept; at its end the next continues it with the same tangent
// (its first inner point mirrors the last one's), so the path has no corner. The object faces along
// the path. The progress steps per frame, so the pace follows the frame rate.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class BezierRandomSpline : public Component {
public:
    static void describe(TypeInfo<BezierRandomSpline>& t);
    // The history keeps the last seven curves.
    static constexpr size_t kMaxHistory = 23;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    Sequence IE_MoveMe();

    Vec3 GetVelocity(float t) const;
    Vec3 GetDirection(float t) const;
    void AddCurve();
    Vec3 GenerateRandomPoint();
    int CurveCount() const { return (static_cast<int>(points.size()) - 1) / 3; }

    std::vector<Vec3> points;       // the current curve: p0, p1, p2, p3
    std::vector<Vec3> GizmoPoints;  // the control points of the last curves, for previews
    bool DrawCurveInEditor = true;
    Vec3 initialPos;
    float threshold = 5;  // half-width of the cube around initialPos that random points lie in
    bool initialized = false;
    float speed = 1;        // hundredths of a curve per frame
    float splineSpeed = 0;  // |GetVelocity| where the object is now; written every frame

protected:
    void Initialize();

private:
    Vec3 pointAt(float t) const;
};

}  // namespace qb
