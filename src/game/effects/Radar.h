#pragma once
// The minimap's radar: a sweep line that turns a fixed step every frame (so its period follows the
// frame rate), and dots for the player's current form at the centre and for every marked enemy
// around it, turned with the camera's heading so that up on the radar is ahead on screen. Enemies
// beyond range sit on the rim.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;
class LevelManager;
class Rect;

class Radar : public Component {
public:
    static void describe(TypeInfo<Radar>& t);

    void Start() override;
    void Update() override;

    float rotationSpeed = 2;  // degrees per frame, clockwise
    // The minimap widget the dots lie on; the sweep line's parent when left out.
    SceneObject* dotArea = nullptr;
    float range = 80;    // world units from the player to the rim
    float dotSize = 10;  // canvas units
    int maxDots = 16;    // enemies shown at once
    Color playerColor{0.3f, 0.9f, 1, 1};
    Color enemyColor{1, 0.3f, 0.2f, 1};

private:
    struct Dot {
        SceneObject* obj;
        Image* image;
    };
    Dot makeDot(const char* name, Color color);
    void showDot(const Dot& dot, Vec2 at);

    Rect* line = nullptr;
    LevelManager* levelManager_ = nullptr;
    float radius_ = 0;
    Dot player_{};
    std::vector<Dot> enemies_;
};

}  // namespace qb
