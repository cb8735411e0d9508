#include "game/objectives/ParkPoint.h"

#include <array>

#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

namespace {

// What a point stands for: its level index and its portal opening (1 = first), 0 for the level's
// completion point.
struct PointRole {
    int level;
    int portal;
};

// clang-format off
constexpr std::array<PointRole, ParkPoint::kPointCount> kRoles = {{
    {0, 1}, {0, 0},
    {1, 1}, {1, 0},
    {2, 1}, {2, 2}, {2, 3}, {2, 0},
    {3, 1}, {3, 2}, {3, 0},
    {4, 1}, {4, 2}, {4, 0},
    {5, 1}, {5, 2}, {5, 0},
    {6, 1}, {6, 2}, {6, 3}, {6, 0},
    {7, 1}, {7, 2}, {7, 0},
    {8, 1}, {8, 2}, {8, 0},
    {9, 1}, {9, 2}, {9, 0},
}};
// clang-format on

}  // namespace

void ParkPoint::describe(TypeInfo<ParkPoint>& t) {
    t.field("parkPointLevel", &ParkPoint::parkPointLevel);
    t.op("GoForPark", &ParkPoint::GoForPark);
}

void ParkPoint::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
}

void ParkPoint::OnTriggerEnter(SceneObject& other) {
    if (other.hasTag("Player")) startSequence("GoForPark", GoForPark());
}

Sequence ParkPoint::GoForPark() {
    const int value = static_cast<int>(parkPointLevel);
    if (value >= 0 && value < kPointCount) {
        const PointRole role = kRoles[static_cast<size_t>(value)];
        levelmanager->PlayMiniObjectiveCloseAnimation();
        if (role.portal == 0) {
            levelmanager->levelComplete();
        } else {
            // Runs on the level controller, so deactivating this point does not stop it.
            levelmanager->startSequence("showMiniObjectiveText", levelmanager->showMiniObjectiveText(1));
            // Each portal opening of a level takes the next wave-sized run of its spawn points.
            const std::vector<SceneObject*>& points = *levelmanager->levelGroup(role.level)->enemySpawnPoints;
            const int waveSize = levelmanager->totalCount;
            Scene& s = scene();
            for (int i = 0; i < waveSize; ++i) {
                const size_t at = static_cast<size_t>((role.portal - 1) * waveSize + i);
                if (at >= points.size()) break;  // a shorter array spawns what it has
                s.spawn(*levelmanager->bumbleBeeEnemy, points[at]->position(), points[at]->rotation());
            }
        }
        object().setActive(false);
    }
    co_await nextFrame();
}

}  // namespace qb
