/*
 * Turns the player's arrival at a trigger into the next step of a level. A table maps each point
 * to a level and a portal opening; a portal opening spawns its wave of enemies, and a completion
 * point ends the level through LevelManager. The deaths of a wave are tallied there, and that
 * tally activates the next point, so control passes back and forth between the two classes.
 */
#include "game/objectives/ParkPoint.h"

#include <array>

#include "game/level/LevelManager.h"
#include "platform/engine/EnumTable.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

namespace {

using Level = ParkPoint::ParkPointLevel;

// What a point stands for: its level index and its portal opening (1 = first), 0 for the level's
// completion point.
struct PointRole {
    // QB_ENUM_MEMBER fills both value and name, which leaves the two numbers of a row for level
    // and portal.
    Level value;
    const char* name;
    int level;
    int portal;
};

// Levels count from 0 here but from 1 in the names, so level3EnemySpwanPoint2 is level 2, portal
// 2. LevelManager keeps its portal openings from index 0, so that row belongs to portals[1].
constexpr auto kRoles = std::to_array<PointRole>({
    {QB_ENUM_MEMBER(Level, level1EnemySpwanPoint1), 0, 1},
    {QB_ENUM_MEMBER(Level, level1CompletePoint), 0, 0},
    {QB_ENUM_MEMBER(Level, level2EnemySpwanPoint1), 1, 1},
    {QB_ENUM_MEMBER(Level, level2CompletePoint), 1, 0},
    {QB_ENUM_MEMBER(Level, level3EnemySpwanPoint1), 2, 1},
    {QB_ENUM_MEMBER(Level, level3EnemySpwanPoint2), 2, 2},
    {QB_ENUM_MEMBER(Level, level3EnemySpwanPoint3), 2, 3},
    {QB_ENUM_MEMBER(Level, level3CompletePoint), 2, 0},
    {QB_ENUM_MEMBER(Level, level4EnemySpwanPoint1), 3, 1},
    {QB_ENUM_MEMBER(Level, level4EnemySpwanPoint2), 3, 2},
    {QB_ENUM_MEMBER(Level, level4CompletePoint), 3, 0},
    {QB_ENUM_MEMBER(Level, level5EnemySpwanPoint1), 4, 1},
    {QB_ENUM_MEMBER(Level, level5EnemySpwanPoint2), 4, 2},
    {QB_ENUM_MEMBER(Level, level5CompletePoint), 4, 0},
    {QB_ENUM_MEMBER(Level, level6EnemySpwanPoint1), 5, 1},
    {QB_ENUM_MEMBER(Level, level6EnemySpwanPoint2), 5, 2},
    {QB_ENUM_MEMBER(Level, level6CompletePoint), 5, 0},
    {QB_ENUM_MEMBER(Level, level7EnemySpwanPoint1), 6, 1},
    {QB_ENUM_MEMBER(Level, level7EnemySpwanPoint2), 6, 2},
    {QB_ENUM_MEMBER(Level, level7EnemySpwanPoint3), 6, 3},
    {QB_ENUM_MEMBER(Level, level7CompletePoint), 6, 0},
    {QB_ENUM_MEMBER(Level, level8EnemySpwanPoint1), 7, 1},
    {QB_ENUM_MEMBER(Level, level8EnemySpwanPoint2), 7, 2},
    {QB_ENUM_MEMBER(Level, level8CompletePoint), 7, 0},
    {QB_ENUM_MEMBER(Level, level9EnemySpwanPoint1), 8, 1},
    {QB_ENUM_MEMBER(Level, level9EnemySpwanPoint2), 8, 2},
    {QB_ENUM_MEMBER(Level, level9CompletePoint), 8, 0},
    {QB_ENUM_MEMBER(Level, level10EnemySpwanPoint1), 9, 1},
    {QB_ENUM_MEMBER(Level, level10EnemySpwanPoint2), 9, 2},
    {QB_ENUM_MEMBER(Level, level10CompletePoint), 9, 0},
});
static_assert(listsEveryValue(kRoles, Level::level10CompletePoint), "a row for each point, in value order");

}  // namespace

// The names come from the same rows as the roles, so a new point is entered once for both.
std::vector<std::string> EnumNames<ParkPoint::ParkPointLevel>::get() {
    return memberNames(kRoles);
}

void ParkPoint::describe(TypeInfo<ParkPoint>& t) {
    t.field("parkPointLevel", &ParkPoint::parkPointLevel);
    t.op("GoForPark", &ParkPoint::GoForPark);
}

// GoForPark uses this pointer without a check, so the scene needs a LevelManager by the time a
// point is entered.
void ParkPoint::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
}

void ParkPoint::OnTriggerEnter(SceneObject& other) {
    if (other.hasTag("Player")) startSequence("GoForPark", GoForPark());
}

// A value without a row does nothing and leaves the point active. The table's levels run from 0 to
// 9, the range in which levelGroup returns a group, so its result is used directly.
Sequence ParkPoint::GoForPark() {
    if (const PointRole* role = rowOf(kRoles, static_cast<int>(parkPointLevel))) {
        levelmanager->PlayMiniObjectiveCloseAnimation();
        if (role->portal == 0) {
            levelmanager->levelComplete();
        } else {
            // Runs on the level controller, so deactivating this point does not stop it.
            levelmanager->startSequence("showMiniObjectiveText", levelmanager->showMiniObjectiveText(1));
            // Each portal opening of a level takes the next wave-sized run of its spawn points.
            const std::vector<SceneObject*>& points =
                *levelmanager->levelGroup(role->level)->enemySpawnPoints;
            // The kill text shows this same number as its total, so the panel and the loop work
            // from one count.
            const int waveSize = levelmanager->totalCount;
            Scene& s = scene();
            for (int i = 0; i < waveSize; ++i) {
                // With a wave size of 4, portal 1 takes points 0 to 3 and portal 2 takes points 4
                // to 7.
                const size_t at = static_cast<size_t>((role->portal - 1) * waveSize + i);
                if (at >= points.size()) break;  // a shorter array spawns what it has
                s.spawn(*levelmanager->bumbleBeeEnemy, points[at]->position(), points[at]->rotation());
            }
        }
        // Comes last and applies to both kinds of point: once handled, the point cannot fire again
        // unless something reactivates it.
        object().setActive(false);
    }
    co_await nextFrame();
}

}  // namespace qb
