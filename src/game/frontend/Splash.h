#pragma once
// The splash scene: the player gives or refuses consent for adverts and presses start; the advertising
// service starts with that consent and, WAIT_TIME seconds later, the next scene loads.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Button;
class TextInput;
class Toggle;

class Splash : public Component {
public:
    static void describe(TypeInfo<Splash>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeButtonPressed();
    void LevelLoad();

    bool isInitialized = false;
    Toggle* UserConsentToggle = nullptr;
    float WAIT_TIME = 3;  // seconds (scaled) from start to the next scene
    Button* initButton = nullptr;
    TextInput* waitTimeField = nullptr;

private:
    void unsubscribe();
    int initializedHandle_ = 0;  // 0 while not subscribed
    std::string nextScene_;
};

}  // namespace qb
