#pragma once
// The level-selection screen: shows the unlocked levels, records the player's choice in "LevelToLoad",
// refuses a locked level and starts the chosen one, at once or in the background behind the loading
// panel. Also leads back to the main menu and to the publisher's other games.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AsyncSceneLoad;
class Image;

class LevelSelectionManager : public Component {
public:
    // One level's button: its lock and its highlight.
    struct levelcontrol {
        static void describe(TypeInfo<levelcontrol>& t);
        bool islock = true;
        Image* selectionImage = nullptr;
        Image* lockImage = nullptr;
    };

    static void describe(TypeInfo<LevelSelectionManager>& t);

    // The scene's level-selection controller, set on creation; empty in other scenes.
    static LevelSelectionManager* _instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // An index without a record changes nothing.
    void OnLevelClick(int levelno);
    void ArrowNext();
    void ArrowPrev();
    void Next();
    void OnNext();
    void OnOK();
    void Back();
    void OnBack();
    void OnMoreApps();

    std::vector<levelcontrol> controller;  // index = level index
    int previous = 0;
    int unlockcounter = 0;
    bool isCarSelection = false;
    std::string gamePlaySceneName;
    std::string carSelectionSceneName;
    SceneObject* nextArrow = nullptr;
    SceneObject* previousArrow = nullptr;
    SceneObject* loadingPanel = nullptr;
    SceneObject* levelLockedPanel = nullptr;
    int count = 0;  // arrow position, 0..kLastArrowPosition
    Image* barimage = nullptr;
    // The background load in progress, polled every frame.
    std::shared_ptr<AsyncSceneLoad> asyn;

private:
    // Steps 1 and 2 of both play buttons; true when the caller goes on to load the gameplay scene.
    bool chosenLevelMayStart();
    bool hasRecord(int levelno) const;

    std::string mainMenuScene_;
    std::string moreAppsUrl_;
};

}  // namespace qb
