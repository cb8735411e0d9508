#pragma once
// What stands in a walker's way in a scene, read once: the footprints of the static box colliders
// that reach into its height band (buildings, walls; roofs and signs lie above it), of the hazard
// volumes on the water layer within that band (the wolf would fall in), and of the floors it walks
// on (boxes whose tops lie about its feet: the ground, streets). Beyond every floor lies the edge of
// the world. Tilted boxes are taken at their upright bounds.
#include <vector>

#include "app/headless/autoplay/NavGrid.h"
#include "platform/engine/Math.h"

namespace qb {

class Scene;

class WalkObstacles {
public:
    // The band is [floor + step, floor + height] in world y: what the walker cannot step over and
    // would strike. Only active colliders count.
    static WalkObstacles read(const Scene& scene, float floor, float step, float height);

    // A grid covering from and to with `margin` metres all round, each obstacle grown by
    // `clearance` (hazards by `hazardClearance`), and blocked off the floors (if the scene has any)
    // with `clearance` to spare.
    NavGrid grid(Vec2 from, Vec2 to, float margin, float cellSize, float clearance,
                 float hazardClearance) const;

    const std::vector<Footprint>& solids() const { return solids_; }
    const std::vector<Footprint>& hazards() const { return hazards_; }
    const std::vector<Footprint>& floors() const { return floors_; }

private:
    std::vector<Footprint> solids_, hazards_, floors_;
};

}  // namespace qb
