#pragma once
// Builds the benchmark level at Awake: the ground, `buildings` boxes on a grid around the ring road
// the player runs, the trigger volumes on the ring and `drones` drones spread along it. A count
// outside its limit stops the load with a SceneError naming the field.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class BoxCollider;
class PeerHealth;
class PeerHud;

class PeerSetup : public Component {
public:
    static void describe(TypeInfo<PeerSetup>& t);

    // Grid cells (x, z) for n buildings, nearest the centre first, none near the ring road.
    static std::vector<Vec2> buildingCells(int n, float ringRadius);

    void Awake() override;

    int buildings = 150;
    int drones = 12;
    int triggers = 6;
    float ringRadius = 20;
    float droneHeight = 4;
    BoxCollider* ground = nullptr;
    SceneObject* player = nullptr;
    PeerHealth* health = nullptr;
    PeerHud* hud = nullptr;
    const SceneTemplate* buildingTemplate = nullptr;
    const SceneTemplate* triggerTemplate = nullptr;
    const SceneTemplate* droneTemplate = nullptr;

private:
    void checkCount(const char* field, int value, int max) const;
    void buildGround();
    void buildBuildings();
    void buildTriggers();
    void buildDrones();
};

}  // namespace qb
