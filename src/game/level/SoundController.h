#pragma once
// The gameplay scene's sound partner of the level controller: background music, a cue player and
// one operation per sound event of a level.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LevelManager;

class SoundController : public Component {
  public:
    static void describe(TypeInfo<SoundController>& t);

    LevelManager* levelmanager = nullptr;
    // Sound sources are scene objects until the engine has a sound-source component.
    std::vector<SceneObject*> temp;  // the sources found by the last mute or unmute of the scene
    SceneObject* bgSound = nullptr;
    // Clips by their asset name under assets/sounds/.
    std::string onlevelcomplete;
    std::string onlevelFail;
    std::string onMilnestone;
    std::string blast;
    std::string trainHorn;
    std::string gyroDoorSound;
    std::string transformationSound;
    SceneObject* audioT = nullptr;  // the cue player
};

}  // namespace qb
