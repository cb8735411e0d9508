/*
 * Sorts a scene's box colliders into flat footprints, then marks them on a navigation grid. read()
 * gets each box's footprint and height span from extentOf(), and the span, set against the
 * walker's feet and head, decides whether the box is floor, solid, hazard or left out. Heights are
 * dropped after that, so a result holds only for the floor height it was read with. grid() only
 * reads the three lists and can be called again for other ends.
 */
#include "app/headless/autoplay/WalkObstacles.h"

#include <algorithm>
#include <cmath>

#include "game/player/waterFail.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {

// Upright within about 1 degree: the box's footprint is its own rectangle.
constexpr float kUprightCos = 0.9998f;

struct Extent {
    Footprint footprint;
    float bottom = 0, top = 0;
};

Extent extentOf(const BoxCollider& box) {
    const SceneObject& o = box.object();
    const ColliderShape shape = box.shape(o.lossyScale());
    const Quat r = o.rotation();
    const Vec3 centre = o.position() + r * shape.center;
    const Vec3 h = shape.halfExtents;
    const Vec3 ax = r * Vec3::right(), ay = r * Vec3::up(), az = r * Vec3::forward();
    // Each half extent adds its share of world height, which gives half the box's height however
    // it is turned: half extents 1, 2, 3 rolled 90 degrees about z reach 1, not 2.
    const float reachY = std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z;
    Extent e;
    e.bottom = centre.y - reachY;
    e.top = centre.y + reachY;
    e.footprint.centre = {centre.x, centre.z};
    // An upright box keeps its own turned rectangle. World-aligned bounds would swell a long wall
    // yawed 45 degrees into a square and close the ground beside it.
    if (ay.y >= kUprightCos) {
        // Upright means ax is almost level, so this length is close to 1 and never zero.
        const float flat = std::sqrt(ax.x * ax.x + ax.z * ax.z);
        e.footprint.axis = {ax.x / flat, ax.z / flat};
        e.footprint.halfSize = {h.x, h.z};
    } else {
        e.footprint.halfSize = {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                                std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
    }
    return e;
}

void stretch(Vec2& lo, Vec2& hi, Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

}  // namespace

WalkObstacles WalkObstacles::read(const Scene& scene, float floor, float step, float height) {
    WalkObstacles w;
    for (const BoxCollider* box : scene.findObjectsOfType<BoxCollider>()) {
        const SceneObject& o = box->object();
        const bool hazard = box->isTrigger() && o.layer() == waterFail::kWaterLayer;
        // Other triggers block nothing; bodies move, so where they stand now says little.
        if ((box->isTrigger() && !hazard) || o.getComponentInParent<Rigidbody>()) continue;
        const Extent e = extentOf(*box);
        // With floor 0, step 0.3 and height 2, a top at 0.1 is floor, a top at -1 is dropped, a
        // box from 0.2 to 3 is solid and one from 2.5 up is passed over.
        if (e.top <= floor + step) {
            // A floor's top lies within a step of the walker's feet; deeper boxes are not walked on.
            if (!hazard && e.top >= floor - step) w.floors_.push_back(e.footprint);
            continue;
        }
        if (e.bottom >= floor + height) continue;
        (hazard ? w.hazards_ : w.solids_).push_back(e.footprint);
    }
    return w;
}

NavGrid WalkObstacles::grid(Vec2 from, Vec2 to, float margin, float cellSize, float clearance,
                            float hazardClearance) const {
    Vec2 lo = from, hi = from;
    stretch(lo, hi, to);
    NavGrid grid({lo.x - margin, lo.y - margin}, {hi.x + margin, hi.y + margin}, cellSize);
    // An empty list means no floor was found, not that there is nowhere to stand, so the ground
    // then stays open.
    if (!floors_.empty()) grid.blockUncovered(floors_, clearance);
    for (const Footprint& f : solids_) grid.block(f, clearance);
    for (const Footprint& f : hazards_) grid.block(f, hazardClearance);
    return grid;
}

}  // namespace qb
