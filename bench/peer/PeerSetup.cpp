/*
 * Builds the whole level inside Awake. The counts are checked before anything is spawned, then
 * ground, buildings, triggers and drones are made in turn, and the HUD is told the size. Boxes,
 * triggers and drones are spawned from scene templates, then named, sized or wired to the objects
 * this component refers to. A null ground or template skips its own step. Fixed seed, sort order
 * and angles make equal settings give an equal layout.
 */
#include "peer/PeerSetup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "peer/PeerDrone.h"
#include "peer/PeerHealth.h"
#include "peer/PeerHud.h"
#include "peer/PeerTrigger.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"

namespace qb {

namespace {

constexpr float kCell = 10;             // building grid spacing
constexpr float kRoadHalfWidth = 7.5f;  // no building centre this close to the ring
constexpr uint64_t kSeed = 12345;
// Far past any size worth measuring, and well short of one that takes minutes and gigabytes to build.
constexpr int kMaxBuildings = 10000;
constexpr int kMaxDrones = 1000;
constexpr int kMaxTriggers = 1000;

}  // namespace

void PeerSetup::describe(TypeInfo<PeerSetup>& t) {
    t.field("buildings", &PeerSetup::buildings);
    t.field("drones", &PeerSetup::drones);
    t.field("triggers", &PeerSetup::triggers);
    t.field("ringRadius", &PeerSetup::ringRadius);
    t.field("droneHeight", &PeerSetup::droneHeight);
    t.field("ground", &PeerSetup::ground);
    t.field("player", &PeerSetup::player);
    t.field("health", &PeerSetup::health);
    t.field("hud", &PeerSetup::hud);
    t.field("buildingTemplate", &PeerSetup::buildingTemplate);
    t.field("triggerTemplate", &PeerSetup::triggerTemplate);
    t.field("droneTemplate", &PeerSetup::droneTemplate);
}

std::vector<Vec2> PeerSetup::buildingCells(int n, float ringRadius) {
    // The smallest square of cells around the centre that holds enough, then its nearest n; equal
    // distances go by x, then z, so every run (and every engine) places the same boxes.
    std::vector<Vec2> cells;
    // With ringRadius 20, k = 1 keeps 5 of 9 cells and k = 2 keeps 9 of 25, so n = 6 stops at k =
    // 2.
    for (int k = 1;; ++k) {
        cells.clear();
        for (int ix = -k; ix <= k; ++ix)
            for (int iz = -k; iz <= k; ++iz) {
                Vec2 c{ix * kCell, iz * kCell};
                // The Vec2 holds x and z, so c.y is the z coordinate here and in buildBuildings.
                if (std::fabs(std::sqrt(c.x * c.x + c.y * c.y) - ringRadius) >= kRoadHalfWidth)
                    cells.push_back(c);
            }
        if (static_cast<int>(cells.size()) >= n) break;
    }
    std::sort(cells.begin(), cells.end(), [](Vec2 a, Vec2 b) {
        // Coordinates are multiples of 10, so for the counts Awake accepts the squares are exact
        // in a float and the comparison finds true ties.
        float la = a.x * a.x + a.y * a.y, lb = b.x * b.x + b.y * b.y;
        if (la != lb) return la < lb;
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // The loop left at least n cells, so this only cuts; a zero or negative n gives an empty list.
    cells.resize(static_cast<size_t>(std::max(n, 0)));
    return cells;
}

void PeerSetup::Awake() {
    checkCount("buildings", buildings, kMaxBuildings);
    checkCount("drones", drones, kMaxDrones);
    checkCount("triggers", triggers, kMaxTriggers);
    buildGround();
    buildBuildings();
    buildTriggers();
    buildDrones();
    if (hud) hud->showSize(buildings, drones);
}

// Both ends are allowed, so 0 builds none of that kind. The message names scene, object and field
// to point at the entry to correct.
void PeerSetup::checkCount(const char* field, int value, int max) const {
    if (value >= 0 && value <= max) return;
    throw SceneError(scene().name() + ": object \"" + object().path() + "\", field \"PeerSetup." + field +
                     "\": expected an integer 0 to " + std::to_string(max) + ", not " +
                     std::to_string(value));
}

void PeerSetup::buildGround() {
    if (!ground) return;
    // Grows with the square root of the count, as the grid does: 150 buildings give 86.6 + 30 =
    // 116.6 to each side. Up to 18 buildings the minimum of 60 applies.
    float half = std::max(60.0f, std::sqrt(buildings * 2.0f) * kCell * 0.5f + 30);
    ground->setSize({2 * half, ground->size().y, 2 * half});
}

void PeerSetup::buildBuildings() {
    if (!buildingTemplate) return;
    Random rng;
    rng.seed(kSeed);
    std::vector<Vec2> cells = buildingCells(buildings, ringRadius);
    for (size_t i = 0; i < cells.size(); ++i) {
        Vec3 half;
        // Three draws per box, in separate statements to fix their order, so box i has the same
        // size whatever the building count.
        half.x = rng.range(1.5f, 4.0f);
        half.y = rng.range(1.5f, 10.0f);
        half.z = rng.range(1.5f, 4.0f);
        // A centre at half.y puts the bottom of the box at y = 0.
        SceneObject& b = scene().spawn(*buildingTemplate, {cells[i].x, half.y, cells[i].y}, Quat::identity());
        b.setName("Building" + std::to_string(i));
        if (auto* box = b.getComponent<BoxCollider>()) box->setSize(half * 2);
    }
}

void PeerSetup::buildTriggers() {
    if (!triggerTemplate) return;
    for (int i = 0; i < triggers; ++i) {
        // Six triggers stand 60 degrees apart, turned by 0.5 radians. With no triggers the loop
        // body is not reached, so nothing divides by zero.
        float a = 2 * kPi * i / triggers + 0.5f;
        SceneObject& t = scene().spawn(
            *triggerTemplate, {std::cos(a) * ringRadius, 1.75f, std::sin(a) * ringRadius}, Quat::identity());
        t.setName("Trigger" + std::to_string(i));
        if (auto* trigger = t.getComponent<PeerTrigger>()) {
            trigger->index = i;
            trigger->hud = hud;
        }
    }
}

void PeerSetup::buildDrones() {
    if (!droneTemplate) return;
    for (int i = 0; i < drones; ++i) {
        // Spread along the ring road, starting across it from the player.
        float a = kPi + 2 * kPi * i / std::max(1, drones);
        // With 12 drones, ringRadius 20 and droneHeight 4, drone 3 has an angle of 3 pi / 2 and
        // starts at (0, 4, -20).
        SceneObject& d =
            scene().spawn(*droneTemplate, {std::cos(a) * ringRadius, droneHeight, std::sin(a) * ringRadius},
                          Quat::identity());
        d.setName("Drone" + std::to_string(i));
        if (auto* drone = d.getComponent<PeerDrone>()) {
            drone->player = player;
            drone->health = health;
        }
    }
}

}  // namespace qb
