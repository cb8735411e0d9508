/*
 * Runs the main menu from stored preferences and engine settings. Enabling the component decides
 * whether the login reward is offered, while Start fetches the page addresses, the back key's id
 * and the cash total. After that, Update and the button operations respond by switching a panel,
 * loading the level selection, opening a page or quitting. The claim is remembered through
 * preferences, which OnEnable reads back.
 */
#include "game/frontend/MyMainMenu.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace qb {

namespace {

// The phone's back key; the window front's escape key.
constexpr const char* kBackKey = "escape";
// The second level's index: what the login reward unlocks.
constexpr int kRewardUnlockLevel = 1;

}  // namespace

void MyMainMenu::describe(TypeInfo<MyMainMenu>& t) {
    t.field("levelSelectionSceneName", &MyMainMenu::levelSelectionSceneName);
    t.field("exitPannel", &MyMainMenu::exitPannel);
    t.field("loginRewardPanel", &MyMainMenu::loginRewardPanel);
    t.field("cashText", &MyMainMenu::cashText);
    t.op("OnPlay", &MyMainMenu::OnPlay);
    t.op("OnExit", &MyMainMenu::OnExit);
    t.op("OnYes", &MyMainMenu::OnYes);
    t.op("OnNo", &MyMainMenu::OnNo);
    t.op("claimLoginReward", &MyMainMenu::claimLoginReward);
    t.op("OnMoreApps", &MyMainMenu::OnMoreApps);
    t.op("PrivacyPolicy", &MyMainMenu::PrivacyPolicy);
}

void MyMainMenu::OnEnable() {
    // A missing entry reads as 0, so a new player gets the offer, and it returns at each enabling
    // until the claim stores 1.
    if (engine().prefs().getInt("loginreward", 0) != 1) loginRewardPanel->setActive(true);
}

void MyMainMenu::Start() {
    Engine& e = engine();
    developerPage_ = e.settings().text("developerPage");
    privacyPolicy_ = e.settings().text("privacyPolicy");
    // Releases a freeze the gameplay scene may have left (leaving from the pause panel).
    e.time().setTimeScale(1);
    if (e.ads().isPresent()) {
        e.ads().setTestDevice(e.settings().text("adsTestDevice"));
        e.ads().showBanner(Ads::kMenuBannerPlacement);
    }
    backKey_ = e.input().keyId(kBackKey);
    // Read once here: a total that changes while the menu is open does not reach the text.
    cashText->setText("$ " + std::to_string(e.prefs().getInt("PlayerCash", 0)));
}

void MyMainMenu::Update() {
    // Reacts to the key's release and can open the panel but not close it; closing is left to
    // OnNo.
    if (engine().input().keyUp(backKey_)) exitPannel->setActive(true);
}

void MyMainMenu::OnPlay() {
    engine().scenes().loadScene(levelSelectionSceneName);
}

void MyMainMenu::OnExit() {
    exitPannel->setActive(true);
}

void MyMainMenu::OnYes() {
    engine().quit();
}

void MyMainMenu::OnNo() {
    exitPannel->setActive(false);
}

// Raises the stored unlock index to at least 1: a new player's 0 becomes 1, while a stored 4 stays
// 4. The flag written last stops OnEnable from offering the reward again.
void MyMainMenu::claimLoginReward() {
    Prefs& prefs = engine().prefs();
    // Never takes back levels unlocked before the claim.
    prefs.setInt("unlocklevel", std::max(prefs.getInt("unlocklevel", 0), kRewardUnlockLevel));
    prefs.setInt("loginreward", 1);
}

void MyMainMenu::OnMoreApps() {
    engine().os().openUrl(developerPage_);
}

void MyMainMenu::PrivacyPolicy() {
    engine().os().openUrl(privacyPolicy_);
}

}  // namespace qb
