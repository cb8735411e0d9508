/*
 * Runs the level's screens: the control panels, the pause, the objective text, the warning, the
 * rating prompts and the way out to other scenes. ChangeUiState takes its panel set from the
 * kStates table and records the player's form, which PlayerRevive later uses to bring the right
 * controls back. MainMenu and OnRestart start a background load kept in asyn; from then on Update
 * turns the loading image and lets the new scene activate once the load is waiting for it.
 */
#include "game/ui/UiManager.h"

#include <array>
#include <optional>

#include "game/level/LevelManager.h"
#include "game/ui/FadeInOut.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EnumTable.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace qb {

// Set in Awake and cleared in OnDestroy, so it is null between two scenes and has to be tested
// before use.
UiManager* UiManager::_instance = nullptr;

// The panels, the texts and the fader are used below without a null test, so they must be assigned
// before the methods that touch them run.
void UiManager::describe(TypeInfo<UiManager>& t) {
    t.field("fader", &UiManager::fader);
    t.field("levelmanager", &UiManager::levelmanager).optional();
    t.field("pausePannel", &UiManager::pausePannel);
    t.field("missionCompletepannel", &UiManager::missionCompletepannel);
    t.field("missionFailpannel", &UiManager::missionFailpannel);
    t.field("loadingPannel", &UiManager::loadingPannel);
    t.field("RewardPanel", &UiManager::RewardPanel);
    t.field("objectivePanel", &UiManager::objectivePanel);
    t.field("pauseButton", &UiManager::pauseButton);
    t.field("warningtext", &UiManager::warningtext);
    t.field("gameControlsMainPanel", &UiManager::gameControlsMainPanel);
    t.field("wolfControlsPanel", &UiManager::wolfControlsPanel);
    t.field("wolfTurretPanel", &UiManager::wolfTurretPanel);
    t.field("heliControlsPanel", &UiManager::heliControlsPanel);
    t.field("enjoyingPanel", &UiManager::enjoyingPanel);
    t.field("rateUsPanel", &UiManager::rateUsPanel);
    t.field("feedbackPanel", &UiManager::feedbackPanel);
    t.field("objectiveText", &UiManager::objectiveText);
    t.field("wolfJoyStick", &UiManager::wolfJoyStick).optional();
    t.field("mainMenuSceneName", &UiManager::mainMenuSceneName);
    t.field("levelSelectionSceneName", &UiManager::levelSelectionSceneName);
    t.field("gamePlaySceneName", &UiManager::gamePlaySceneName);
    t.field("isPasused", &UiManager::isPasused);
    t.field("playerCurrentType", &UiManager::playerCurrentType);
    t.field("barimage", &UiManager::barimage);
    t.field("miniMap", &UiManager::miniMap).optional();
    t.field("heliLeftJoyStick", &UiManager::heliLeftJoyStick).optional();
    t.field("heliRightJoyStick", &UiManager::heliRightJoyStick).optional();

    t.op("ChangeUiState", &UiManager::ChangeUiState);
    t.op("PlayerRevive", &UiManager::PlayerRevive);
    t.op("CompletePannel", &UiManager::CompletePannel);
    t.op("FailPannel", &UiManager::FailPannel);
    t.op("OnPausePannel", &UiManager::OnPausePannel);
    t.op("OnResume", &UiManager::OnResume);
    t.op("MainMenu", &UiManager::MainMenu);
    t.op("OnRestart", &UiManager::OnRestart);
    t.op("onLevelSelection", &UiManager::onLevelSelection);
    t.op("onOK", &UiManager::onOK);
    t.op("planewarning", &UiManager::planewarning);
    t.op("disablewarning", &UiManager::disablewarning);
    t.op("OnEnjoyingYes", &UiManager::OnEnjoyingYes);
    t.op("OnEnjoyingNoThanks", &UiManager::OnEnjoyingNoThanks);
    t.op("OnRateUs", &UiManager::OnRateUs);
    t.op("OnRatingNoThanks", &UiManager::OnRatingNoThanks);
    t.op("OnFeedbackNoThanks", &UiManager::OnFeedbackNoThanks);
    t.op("ObjectiveManager", &UiManager::ObjectiveManager);
    t.op("StartFade", &UiManager::StartFade);
}

namespace {

// The banner slot the service hides; it shows one strip at a time, so hiding it clears any banner.
constexpr int kBannerPlacement = 0;
// The loading spinner's step about its own z axis, per frame (not per second).
constexpr float kSpinnerStepDegrees = -10;
// Where a background load with held activation waits for permission.
constexpr float kHeldLoadProgress = 0.9f;
constexpr double kWarningSeconds = 2;

// A further panel needs this count raised, a column in each kStates row and an entry at the same
// position in ChangeUiState's array.
constexpr int kPanelCount = 7;

using State = UiManager::UiStates;
using Type = UiManager::PlayerCurrentType;

struct StateRow {
    State value;
    const char* name;
    // gameControlsMainPanel, wolfControlsPanel, wolfTurretPanel, heliControlsPanel, pauseButton,
    // objectivePanel, RewardPanel
    std::array<bool, kPanelCount> panels;
    std::optional<Type> type;  // empty: the form is kept
};

// Reading a row: wolfTurret shows the first, third and fifth panels (main controls, turret
// controls, pause button), hides the other four and sets the form to WolfTurret.
constexpr auto kStates = std::to_array<StateRow>({
    {QB_ENUM_MEMBER(State, objectivestate), {false, false, false, false, false, true, false}, std::nullopt},
    {QB_ENUM_MEMBER(State, userHealthOnly), {true, false, false, false, true, false, false}, std::nullopt},
    {QB_ENUM_MEMBER(State, wolfControls), {true, true, false, false, true, false, false}, Type::Wolf},
    {QB_ENUM_MEMBER(State, wolfTurret), {true, false, true, false, true, false, false}, Type::WolfTurret},
    {QB_ENUM_MEMBER(State, heliControls), {true, false, false, true, true, false, false}, Type::HeliCopter},
    {QB_ENUM_MEMBER(State, pauseOnly), {false, false, false, false, true, false, false}, std::nullopt},
    {QB_ENUM_MEMBER(State, reward), {false, false, false, false, false, false, true}, std::nullopt},
    {QB_ENUM_MEMBER(State, nothing), {false, false, false, false, false, false, false}, std::nullopt},
});
static_assert(listsEveryValue(kStates, State::nothing), "a row for each UiStates value, in value order");

// index is a key to search for, not a position: 41 belongs to the eleventh entry.
struct Objective {
    int index;
    const char* text;
};

constexpr std::array<Objective, 14> kObjectives{{
    {0, "Portal opening is reported in the city. Go and eliminate the threat."},
    {1, "Drive the school bus to the bus stop. Collect the kids and drop them to school bus stop"},
    {2, "Drive the school bus to different bus stops. Collect the kids and drop them to the school bus stop"},
    {3, "Collect the kids from the school and them drop them to the designated bus stops"},
    {4, "Drive the school bus to the school bus stop. Collect the kids and drop them to the Musuem."},
    {5,
     "Drive the school bus to the school bus stop. Collect the kids and drop them to the Hill Central "
     "Amusement Park"},
    {6,
     "Drive the School Bus to different bus stops and pick the school sports teams and drop them to the "
     "School."},
    {7, "Drive the school bus and collect the kids from different houses and drop them to the school"},
    {8, "Drive the School Bus towards the petrol pump situated in the hill town for refueling"},
    {9, "Drive the School Bus towards the auto workshop situated in the hill town for repairing"},
    {41, "Now collect the kids from the Museum and drop them to the School"},
    {51, "Now collect the kids from the Hill Central Amusement Park and drop them to the School."},
    {81, "Now drive back the school bus to the school busstop."},
    {91, "Now drive back the school bus to the school busstop."},
}};

}  // namespace

void UiManager::Start() {
    storePageUrl = engine().settings().text("storePage");
    // Replaces whatever level manager was assigned before, and stays null if the scene has none.
    levelmanager = scene().findObjectOfType<LevelManager>();
    isPasused = false;
    // The text is filled in before the next call shows the objective panel.
    ObjectiveManager(0);
    ChangeUiState(static_cast<int>(UiStates::objectivestate));
    hideBanner();
}

void UiManager::Update() {
    // Null until startHeldLoad has run, so in ordinary play Update does nothing.
    if (!asyn) return;
    // The step does not depend on the time scale, so the image also turns when MainMenu is called
    // from the pause, with the scale still at 0.
    barimage->object().rotate(Vec3(0, 0, kSpinnerStepDegrees));
    // The comparison is exact and relies on a held load reporting this very value while it waits.
    // Granting permission here, and not at the start, keeps the loading panel up until the scene
    // is ready.
    if (!asyn->isDone() && asyn->progress() == kHeldLoadProgress) asyn->allowSceneActivation = true;
}

// Taken from the same table as the panels, so the names cannot drift from the states.
std::vector<std::string> EnumNames<UiManager::UiStates>::get() {
    return memberNames(kStates);
}

// Takes a plain number; one without a row in kStates changes neither the panels nor the form and
// leaves no trace event.
void UiManager::ChangeUiState(int uistate) {
    const StateRow* row = rowOf(kStates, uistate);
    if (!row) return;
    // The order here must be the column order of StateRow::panels, otherwise a state would switch
    // the wrong panels.
    SceneObject* const panels[kPanelCount] = {
        gameControlsMainPanel, wolfControlsPanel, wolfTurretPanel, heliControlsPanel,
        pauseButton,           objectivePanel,    RewardPanel};
    // Each of the seven is set on or off, so nothing of the previous state stays behind. The
    // pause, complete, fail and loading panels are not in the table and keep their state.
    for (int i = 0; i < kPanelCount; ++i) panels[i]->setActive(row->panels[static_cast<size_t>(i)]);
    // Passing through a state without a form loses nothing: after wolfTurret and then
    // userHealthOnly the form is still WolfTurret, and PlayerRevive goes back to the turret
    // controls.
    if (row->type) playerCurrentType = *row->type;
    engine().trace().event("ui_state").str("value", row->name);
}

// Maps the remembered form to the state that shows its controls. It changes only the interface;
// health and the wolf's character are restored by PlayerHealth::reset.
void UiManager::PlayerRevive() {
    switch (playerCurrentType) {
        case PlayerCurrentType::Wolf:
            ChangeUiState(static_cast<int>(UiStates::wolfControls));
            break;
        case PlayerCurrentType::WolfTurret:
            ChangeUiState(static_cast<int>(UiStates::wolfTurret));
            break;
        case PlayerCurrentType::HeliCopter:
            ChangeUiState(static_cast<int>(UiStates::heliControls));
            break;
    }
}

void UiManager::CompletePannel() {
    // With the rating prompt open, its closing operations show the panel instead.
    if (!levelmanager->ratepanel) missionCompletepannel->setActive(true);
}

void UiManager::FailPannel() {
    missionFailpannel->setActive(true);
}

void UiManager::OnPausePannel() {
    pauseButton->setActive(false);
    isPasused = true;
    pausePannel->setActive(true);
    // Stops whatever moves by scaled time. The stop lasts until OnResume or OnRestart sets the
    // scale back.
    engine().time().setTimeScale(0);
}

void UiManager::OnResume() {
    pauseButton->setActive(true);
    pausePannel->setActive(false);
    isPasused = false;
    // Goes to 1 and not to a remembered value, so a different scale in force before the pause is
    // not restored.
    engine().time().setTimeScale(1);
}

void UiManager::MainMenu() {
    // The time scale stays as it is: the main menu sets its own.
    hideBanner();
    loadingPannel->setActive(true);
    startHeldLoad(mainMenuSceneName);
}

void UiManager::OnRestart() {
    // A restart from the pause arrives with the scale at 0, and Start does not set it, so the new
    // attempt would begin frozen without this.
    engine().time().setTimeScale(1);
    hideBanner();
    loadingPannel->setActive(true);
    startHeldLoad(gamePlaySceneName);
}

void UiManager::onLevelSelection() {
    hideBanner();
    loadingPannel->setActive(true);
    // Loads directly and leaves asyn alone, so this way out does not use Update's spinner or its
    // activation step.
    engine().scenes().loadScene(levelSelectionSceneName);
}

// Hides the panel without a state change, so no controls appear until the next ChangeUiState.
void UiManager::onOK() {
    objectivePanel->setActive(false);
}

// Calls at 0 s and 1.5 s turn the text off at 2 s, not at 3.5 s, because both countdowns run under
// one name and the first to finish stops them all.
void UiManager::planewarning() {
    warningtext->setActive(true);
    startSequence("disablewarning", disablewarning());
}

Sequence UiManager::disablewarning() {
    co_await seconds(kWarningSeconds);
    warningtext->setActive(false);
    // Also ends a later warning's countdown: the text goes off two seconds after the first call.
    stopSequence("disablewarning");
}

// The prompt has two branches, yes to the rating and no to the feedback. Each way of closing the
// second panel shows the mission complete panel, which CompletePannel holds back while the prompt
// is open.
void UiManager::OnEnjoyingYes() {
    enjoyingPanel->setActive(false);
    rateUsPanel->setActive(true);
}

void UiManager::OnEnjoyingNoThanks() {
    enjoyingPanel->setActive(false);
    feedbackPanel->setActive(true);
}

void UiManager::OnRateUs() {
    // The address was read from the settings in Start, so Start must have run before this.
    engine().os().openUrl(storePageUrl);
    rateUsPanel->setActive(false);
    missionCompletepannel->setActive(true);
}

void UiManager::OnRatingNoThanks() {
    rateUsPanel->setActive(false);
    missionCompletepannel->setActive(true);
}

void UiManager::OnFeedbackNoThanks() {
    feedbackPanel->setActive(false);
    missionCompletepannel->setActive(true);
}

// Searches by key because the numbers have gaps. An index without an entry, such as 10, leaves the
// present text standing.
void UiManager::ObjectiveManager(int index) {
    for (const Objective& o : kObjectives)
        if (o.index == index) return objectiveText->setText(o.text);
}

// One call is enough: the fader covers, holds and then starts uncovering by itself, so no matching
// stop is needed.
void UiManager::StartFade() {
    fader->start();
}

void UiManager::hideBanner() {
    // Without an ad service there is nothing to hide, so its presence is asked first.
    if (engine().ads().isPresent()) engine().ads().hideBanner(kBannerPlacement);
}

void UiManager::startHeldLoad(const std::string& sceneName) {
    asyn = engine().scenes().loadSceneAsync(sceneName);
    // Set right after the load begins, so the scene cannot take over before Update allows it.
    asyn->allowSceneActivation = false;
}

void UiManager::Awake() {
    _instance = this;
}

// If a new controller wakes before the old one is destroyed, _instance already points to the new
// one, and the comparison keeps the old one from clearing it.
void UiManager::OnDestroy() {
    // The next scene's controller registers itself; until then nobody may reach a dead one.
    if (_instance == this) _instance = nullptr;
}

}  // namespace qb
