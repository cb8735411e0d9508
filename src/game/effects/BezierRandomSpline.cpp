/*
 * Keeps an object moving along an endless chain of random cubic curves. Initialize makes the first
 * four control points, IE_MoveMe walks the current curve a step per frame, and AddCurve replaces
 * it when the end is reached. The points vector is shared by all of these and must hold four
 * entries before any position is evaluated.
 */
#include "game/effects/BezierRandomSpline.h"

#include "game/effects/Bezier.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void BezierRandomSpline::describe(TypeInfo<BezierRandomSpline>& t) {
    t.field("points", &BezierRandomSpline::points);
    t.field("GizmoPoints", &BezierRandomSpline::GizmoPoints);
    t.field("DrawCurveInEditor", &BezierRandomSpline::DrawCurveInEditor);
    t.field("initialPos", &BezierRandomSpline::initialPos);
    t.field("threshold", &BezierRandomSpline::threshold);
    t.field("initialized", &BezierRandomSpline::initialized);
    t.field("speed", &BezierRandomSpline::speed);
    t.field("splineSpeed", &BezierRandomSpline::splineSpeed);
    t.op("IE_MoveMe", &BezierRandomSpline::IE_MoveMe);
    t.op("AddCurve", &BezierRandomSpline::AddCurve);
}

void BezierRandomSpline::Start() {
    Initialize();
}

// Initialize also runs from Start; whichever comes first makes the points and the other returns
// early. It has to precede the sequence, which reads points[0] to points[3].
void BezierRandomSpline::OnEnable() {
    Initialize();
    startSequence("IE_MoveMe", IE_MoveMe());
}

// The points survive, so enabling again starts from the beginning of the curve that was current.
void BezierRandomSpline::OnDisable() {
    stopAllSequences();
}

void BezierRandomSpline::Initialize() {
    // A curve authored as done but with fewer than four points is made afresh.
    if (initialized && points.size() >= 4) return;
    points.clear();
    initialPos = object().position();
    points.push_back(initialPos);
    for (int i = 0; i < 3; ++i) points.push_back(GenerateRandomPoint());
    // Room for the capped history and the curve that goes over it, so adding curves never allocates.
    GizmoPoints.reserve(kMaxHistory + 3);
    GizmoPoints.insert(GizmoPoints.end(), points.begin(), points.end());
    initialized = true;
}

Vec3 BezierRandomSpline::GenerateRandomPoint() {
    Random& random = engine().cosmeticRandom();
    Vec3 p;
    p.x = random.range(initialPos.x - threshold, initialPos.x + threshold);
    p.y = random.range(initialPos.y - threshold, initialPos.y + threshold);
    p.z = random.range(initialPos.z - threshold, initialPos.z + threshold);
    return p;
}

Vec3 BezierRandomSpline::pointAt(float t) const {
    return Bezier::GetPoint(points[0], points[1], points[2], points[3], t);
}

Vec3 BezierRandomSpline::GetVelocity(float t) const {
    return Bezier::GetFirstDerivative(points[0], points[1], points[2], points[3], t) - object().position();
}

Vec3 BezierRandomSpline::GetDirection(float t) const {
    return (pointAt(t + 0.01f) - pointAt(t - 0.01f)).normalized();
}

void BezierRandomSpline::AddCurve() {
    // Reflects the last inner point through the end point to keep the tangent: along one axis, an
    // inner point at 1 and an end at 3 give 5.
    const Vec3 mirrored = points[3] * 2 - points[2];
    // Leaves just the old end point, which becomes the new curve's start.
    points.erase(points.begin(), points.begin() + 3);
    points.push_back(mirrored);
    GizmoPoints.push_back(mirrored);
    for (int i = 0; i < 2; ++i) {
        const Vec3 p = GenerateRandomPoint();
        points.push_back(p);
        GizmoPoints.push_back(p);
    }
    while (GizmoPoints.size() > kMaxHistory) GizmoPoints.erase(GizmoPoints.begin(), GizmoPoints.begin() + 3);
}

Sequence BezierRandomSpline::IE_MoveMe() {
    for (;;) {
        float progress = 0;
        do {
            // At speed 1 a curve takes about 100 frames. A step past 1 is clamped to the end point
            // by Bezier, and the excess is dropped when progress restarts at 0.
            progress += speed * 0.01f;
            SceneObject& self = object();
            self.setPosition(pointAt(progress));
            splineSpeed = GetVelocity(progress).length();
            self.setRotation(Quat::lookRotation(GetDirection(progress), Vec3::up()));
            co_await nextFrame();
        } while (progress < 1);
        AddCurve();
    }
}

}  // namespace qb
