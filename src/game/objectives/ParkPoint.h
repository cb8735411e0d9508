#pragma once
// An objective point: a trigger volume that, when the player reaches it, releases the wave of its
// portal opening or completes the level, and then removes itself.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LevelManager;

class ParkPoint : public Component {
public:
    // levelNEnemySpwanPointK is the K-th portal opening of level N, levelNCompletePoint its
    // completion point. Stored as a 32-bit integer.
    enum class ParkPointLevel {
        level1EnemySpwanPoint1,
        level1CompletePoint,
        level2EnemySpwanPoint1,
        level2CompletePoint,
        level3EnemySpwanPoint1,
        level3EnemySpwanPoint2,
        level3EnemySpwanPoint3,
        level3CompletePoint,
        level4EnemySpwanPoint1,
        level4EnemySpwanPoint2,
        level4CompletePoint,
        level5EnemySpwanPoint1,
        level5EnemySpwanPoint2,
        level5CompletePoint,
        level6EnemySpwanPoint1,
        level6EnemySpwanPoint2,
        level6CompletePoint,
        level7EnemySpwanPoint1,
        level7EnemySpwanPoint2,
        level7EnemySpwanPoint3,
        level7CompletePoint,
        level8EnemySpwanPoint1,
        level8EnemySpwanPoint2,
        level8CompletePoint,
        level9EnemySpwanPoint1,
        level9EnemySpwanPoint2,
        level9CompletePoint,
        level10EnemySpwanPoint1,
        level10EnemySpwanPoint2,
        level10CompletePoint,
    };

    static void describe(TypeInfo<ParkPoint>& t);

    void Start() override;
    void OnTriggerEnter(SceneObject& other) override;

    Sequence GoForPark();

    ParkPointLevel parkPointLevel = ParkPointLevel::level1EnemySpwanPoint1;

private:
    LevelManager* levelmanager = nullptr;
};

// From the table of what each point does, in ParkPoint.cpp.
template <>
struct EnumNames<ParkPoint::ParkPointLevel> {
    static std::vector<std::string> get();
};

}  // namespace qb
