#pragma once
// The main menu: play, the one-time login reward, the exit confirmation (also on the back key), the
// developer's page, the privacy policy and the player's cash total.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Text;

class MyMainMenu : public Component {
public:
    static void describe(TypeInfo<MyMainMenu>& t);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnPlay();
    void OnExit();
    void OnYes();
    void OnNo();
    void claimLoginReward();
    void OnMoreApps();
    void PrivacyPolicy();

    std::string levelSelectionSceneName;
    SceneObject* exitPannel = nullptr;
    SceneObject* loginRewardPanel = nullptr;
    Text* cashText = nullptr;  // the stored cash total, "$ 500"

private:
    Input::Id backKey_ = 0;
    std::string developerPage_;
    std::string privacyPolicy_;
};

}  // namespace qb
