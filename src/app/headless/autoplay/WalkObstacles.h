#pragma once
// What stands in a walker's way in a scene, read once: the footprints of the static box colliders
// that reach into its height band (buildings, walls; floors and streets lie below it, roofs and
// signs above), and of the hazard volumes on the water layer within that band (the wolf would fall
// in). Tilted boxes are taken at their upright bounds.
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
    // `clearance` (hazards by `hazardClearance`).
    NavGrid grid(Vec2 from, Vec2 to, float margin, float cellSize, float clearance,
                 float hazardClearance) const;

    const std::vector<Footprint>& solids() const { return solids_; }
    const std::vector<Footprint>& hazards() const { return hazards_; }

private:
    std::vector<Footprint> solids_, hazards_;
};

}  // namespace qb
