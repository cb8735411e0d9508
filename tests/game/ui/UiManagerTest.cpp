/*
 * Checks the controller that decides which panels of the gameplay canvas are visible. State
 * numbers go through a table that switches seven panels and, for the control sets, records the
 * player's current form; the revive later reads that form to bring the right controls back. The
 * other tests follow the rating prompt, the objective texts and the ways out of the level. Most of
 * them let one frame pass first so that the scene has started, and read the results from the
 * panels and from the in-memory trace.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "game/ui/UiManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

// No frame is run before the checks, so the instance can only come from the scene's creation. The
// inner block ends the run, and with it the scene, before the last check reads the static pointer.
TEST(UiManagerInstance, IsTheScenesControllerFromCreationAndGoesWithTheScene) {
    {
        test::GameplayRun run(std::nullopt);
        // Set on creation: other components' Start (and their Awake) can rely on it.
        ASSERT_NE(UiManager::_instance, nullptr);
        EXPECT_EQ(UiManager::_instance, run.scene().findObjectOfType<UiManager>());
        EXPECT_EQ(UiManager::_instance->playerCurrentType, UiManager::PlayerCurrentType::Wolf);
        EXPECT_EQ(UiManager::_instance->gamePlaySceneName, "Gameplay");
    }
    EXPECT_EQ(UiManager::_instance, nullptr) << "no controller outlives its scene";
}

// The old scene goes before the new one wakes, so its controller cannot unregister the new one.
TEST(UiManagerInstance, AReloadedSceneRegistersItsOwnController) {
    test::GameplayRun run(0);
    run.run(1);
    run.engine().scenes().loadScene("Gameplay");
    // loadScene only asks for the change; the scenes are swapped during this frame. The pointer is
    // then compared with the object found in the new scene, since one left over from the old scene
    // would also be non-null.
    run.run(1);
    ASSERT_NE(UiManager::_instance, nullptr);
    EXPECT_EQ(UiManager::_instance, run.scene().findObjectOfType<UiManager>());
}

using Type = UiManager::PlayerCurrentType;

// The seven panels the state table switches, in its column order.
std::array<SceneObject*, 7> managedPanels(UiManager& ui) {
    // The order has to match StateCase::on, because the two are compared index by index.
    return {ui.gameControlsMainPanel, ui.wolfControlsPanel, ui.wolfTurretPanel, ui.heliControlsPanel,
            ui.pauseButton,           ui.objectivePanel,    ui.RewardPanel};
}

// The panels the table leaves alone.
std::array<SceneObject*, 8> otherPanels(UiManager& ui) {
    // Switched on before each row and expected to be on afterwards, so a state that hides one of
    // them by mistake is noticed.
    return {ui.pausePannel,   ui.missionCompletepannel, ui.missionFailpannel, ui.loadingPannel,
            ui.enjoyingPanel, ui.rateUsPanel,           ui.feedbackPanel,     ui.warningtext};
}

// One row of the state table: the number passed in and everything that should follow from it.
struct StateCase {
    int uistate;
    std::array<bool, 7> on;    // gameControls, wolf, turret, heli, pauseButton, objective, reward
    std::optional<Type> type;  // empty: kept
    const char* traced;        // nullptr: nothing applied
};

// From the opposite of every row (every managed panel on, the others on too, a form that no row
// sets by itself), so each column of each row is seen to be switched, or left alone.
TEST(UiManagerStates, EachStateSwitchesExactlyItsRowAndOutOfRangeChangesNothing) {
    // Rows 0 to 7 are the known states; 8 and -1 lie just outside at either end. Those two expect
    // every panel on because that is how the loop leaves them before the call.
    const StateCase cases[] = {
        {0, {false, false, false, false, false, true, false}, std::nullopt, "objectivestate"},
        {1, {true, false, false, false, true, false, false}, std::nullopt, "userHealthOnly"},
        {2, {true, true, false, false, true, false, false}, Type::Wolf, "wolfControls"},
        {3, {true, false, true, false, true, false, false}, Type::WolfTurret, "wolfTurret"},
        {4, {true, false, false, true, true, false, false}, Type::HeliCopter, "heliControls"},
        {5, {false, false, false, false, true, false, false}, std::nullopt, "pauseOnly"},
        {6, {false, false, false, false, false, false, true}, std::nullopt, "reward"},
        {7, {false, false, false, false, false, false, false}, std::nullopt, "nothing"},
        {8, {true, true, true, true, true, true, true}, std::nullopt, nullptr},
        {-1, {true, true, true, true, true, true, true}, std::nullopt, nullptr},
    };
    test::GameplayRun run(0);
    run.run(1);
    UiManager& ui = *UiManager::_instance;
    for (const StateCase& c : cases) {
        SCOPED_TRACE("uistate " + std::to_string(c.uistate));
        for (SceneObject* p : managedPanels(ui)) p->setActive(true);
        for (SceneObject* p : otherPanels(ui)) p->setActive(true);
        // A form no row restores by itself except heliControls.
        ui.playerCurrentType = c.uistate == 4 ? Type::Wolf : Type::HeliCopter;
        // The expected form for rows without a type of their own: row 1 must still end on
        // HeliCopter, while row 2 must have turned it into Wolf.
        const Type before = ui.playerCurrentType;
        // The trace keeps growing over the whole loop, so a row is judged by what it adds: one
        // entry for a known state, none for one out of range.
        const size_t tracedBefore = run.traced({{"ev", "ui_state"}}).size();

        ui.ChangeUiState(c.uistate);

        const auto panels = managedPanels(ui);
        // A panel's own flag is read, not its visibility, because an inactive parent would make a
        // panel look switched off when the table had not touched it.
        for (size_t i = 0; i < panels.size(); ++i)
            EXPECT_EQ(panels[i]->activeSelf(), c.on[i]) << panels[i]->name();
        for (SceneObject* p : otherPanels(ui)) EXPECT_TRUE(p->activeSelf()) << p->name();
        EXPECT_EQ(ui.playerCurrentType, c.type.value_or(before));
        // Changing the state leaves game time alone.
        EXPECT_EQ(run.engine().time().timeScale(), 1);
        const auto traced = run.traced({{"ev", "ui_state"}});
        ASSERT_EQ(traced.size(), tracedBefore + (c.traced ? 1 : 0));
        if (c.traced) {
            EXPECT_EQ(traced.back()["value"], c.traced);
        }
    }
}

// The revive offer replaces the controls; the revive brings back the set the player had, including
// a turret stance entered through the camera glide's userHealthOnly.
TEST(UiManagerStates, ReviveRestoresTheControlsOfTheFormBeforeTheOffer) {
    // The panel is given as a pointer to a member because every case builds its own scene: the
    // object itself does not exist yet when the table is written.
    struct ReviveCase {
        std::vector<int> before;
        SceneObject* UiManager::*shown;
    };
    // The last form set counts, not the last state. In {2, 1, 3} the 1 keeps Wolf and the 3 makes
    // it WolfTurret; in {4, 5} the 5 hides the helicopter's controls but keeps HeliCopter, so the
    // revive shows them again.
    const ReviveCase cases[] = {
        {{2}, &UiManager::wolfControlsPanel},
        {{3}, &UiManager::wolfTurretPanel},
        {{2, 1, 3}, &UiManager::wolfTurretPanel},
        {{4}, &UiManager::heliControlsPanel},
        {{4, 5}, &UiManager::heliControlsPanel},
        {{}, &UiManager::wolfControlsPanel},  // a new controller starts with the wolf
    };
    for (const ReviveCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        test::GameplayRun run(0);
        run.run(1);
        UiManager& ui = *UiManager::_instance;
        for (int s : c.before) ui.ChangeUiState(s);
        // The offer hides all the controls but leaves the form as it was, and PlayerRevive depends
        // on that.
        ui.ChangeUiState(static_cast<int>(UiManager::UiStates::reward));
        ui.PlayerRevive();
        // All three forms are checked, so a revive that showed the right panel beside a wrong one
        // would fail.
        for (SceneObject* form : {ui.wolfControlsPanel, ui.wolfTurretPanel, ui.heliControlsPanel})
            EXPECT_EQ(form->activeSelf(), form == ui.*c.shown) << form->name();
        EXPECT_TRUE(ui.gameControlsMainPanel->activeSelf());
        EXPECT_TRUE(ui.pauseButton->activeSelf());
        EXPECT_FALSE(ui.RewardPanel->activeSelf());
    }
}

// Through the scene's own buttons, so the bindings are checked with the panel moves.
TEST(UiManagerRating, EveryPathOfThePromptEndsAtTheCompletePanel) {
    // Two button presses, the panel that should be open between them, and whether the store page
    // is opened on the way.
    struct Path {
        const char* first;
        SceneObject* UiManager::*middle;
        const char* second;
        bool opensStore;
    };
    const Path paths[] = {
        {"enjoyingYesButton", &UiManager::rateUsPanel, "rateUsButton", true},
        {"enjoyingYesButton", &UiManager::rateUsPanel, "rateUsNoThanksButton", false},
        {"enjoyingNoButton", &UiManager::feedbackPanel, "feedbackNoThanksButton", false},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(std::string(p.first) + " then " + p.second);
        // A new run for each path, so the trace starts without the store link an earlier path may
        // have opened.
        test::GameplayRun run(0);
        run.run(1);
        UiManager& ui = *UiManager::_instance;
        ui.levelmanager->ratepanel = true;  // as the completion sequence leaves it
        ui.enjoyingPanel->setActive(true);
        // The request made while the prompt is open is not repeated later: the second button alone
        // has to bring up the complete panel.
        ui.CompletePannel();
        EXPECT_FALSE(ui.missionCompletepannel->activeSelf()) << "held back while the prompt is open";

        std::string why;
        // The button is pressed by its object name as the scene has it. If the press is refused,
        // the reason is placed in why and printed with the failure.
        ASSERT_TRUE(pressButton(run.scene(), p.first, &why)) << why;
        EXPECT_FALSE(ui.enjoyingPanel->activeSelf());
        EXPECT_TRUE((ui.*p.middle)->activeSelf());
        EXPECT_FALSE(ui.missionCompletepannel->activeSelf());

        ASSERT_TRUE(pressButton(run.scene(), p.second, &why)) << why;
        for (SceneObject* prompt : {ui.enjoyingPanel, ui.rateUsPanel, ui.feedbackPanel})
            EXPECT_FALSE(prompt->activeSelf()) << prompt->name();
        EXPECT_TRUE(ui.missionCompletepannel->activeSelf());
        const auto urls = run.traced({{"ev", "url"}});
        // Stops here on a wrong count, so that urls[0] is not read from an empty list.
        ASSERT_EQ(urls.size(), p.opensStore ? 1u : 0u);
        if (p.opensStore) {
            EXPECT_EQ(urls[0]["value"], ui.storePageUrl);
        }
    }
}

// The counterpart to the paths above: with ratepanel off nothing holds the panel back.
TEST(UiManagerRating, WithoutThePromptTheCompletePanelOpensAtOnce) {
    test::GameplayRun run(0);
    run.run(1);
    UiManager& ui = *UiManager::_instance;
    ASSERT_FALSE(ui.levelmanager->ratepanel);
    ui.CompletePannel();
    EXPECT_TRUE(ui.missionCompletepannel->activeSelf());
}

TEST(UiManagerObjectives, EachIndexShowsItsTextAndOthersKeepTheCurrentOne) {
    struct ObjectiveCase {
        int index;
        const char* text;  // nullptr: unchanged
    };
    // The indexes 41, 51, 81 and 91 hold the return trips that follow 4, 5, 8 and 9. The other
    // objectives have none, so 42 is as unknown as 10 or -1. The texts are compared whole,
    // spelling included.
    const ObjectiveCase cases[] = {
        {0, "Portal opening is reported in the city. Go and eliminate the threat."},
        {1, "Drive the school bus to the bus stop. Collect the kids and drop them to school bus stop"},
        {2,
         "Drive the school bus to different bus stops. Collect the kids and drop them to the school bus "
         "stop"},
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
        {10, nullptr},
        {-1, nullptr},
        {42, nullptr},
    };
    // Level 3 and not 0, so an opening text picked by level number would differ from the portal
    // text and be caught.
    test::GameplayRun run(3);
    run.run(1);
    UiManager& ui = *UiManager::_instance;
    EXPECT_EQ(ui.objectiveText->text(), cases[0].text) << "every level opens on the portal text";
    for (const ObjectiveCase& c : cases) {
        SCOPED_TRACE(c.index);
        // A placeholder that no objective uses. It shows that a known index really writes its
        // text, and that an unknown one leaves the old text standing instead of clearing it.
        ui.objectiveText->setText("before");
        ui.ObjectiveManager(c.index);
        EXPECT_EQ(ui.objectiveText->text(), c.text ? c.text : "before");
    }
}

// Leaving from the pause panel: game time is frozen, yet the spinner turns a fixed step per frame
// and the held load is let through, so the main menu arrives.
TEST(UiManagerLeaving, MainMenuFromThePauseLoadsAlthoughTimeIsFrozen) {
    test::GameplayRun run(0);
    run.run(1);
    UiManager& ui = *UiManager::_instance;
    ui.OnPausePannel();
    ASSERT_EQ(run.engine().time().timeScale(), 0);
    ui.MainMenu();
    // The load is kept in asyn so that its activation can be held back. The frames below must
    // release it, although no game time passes.
    ASSERT_TRUE(ui.asyn);
    EXPECT_FALSE(ui.asyn->allowSceneActivation) << "held until it reaches its waiting point";
    EXPECT_TRUE(ui.loadingPannel->activeSelf());
    SceneObject& spinner = ui.barimage->object();
    run.run(1);
    // One step of -10 degrees reads as 350. A turn scaled by frame time would have stayed at 0
    // here.
    EXPECT_NEAR(spinner.localEulerAngles().z, 350, 1e-3);
    // Stops as soon as the scene has changed. Ten frames are the limit, so a load that is never
    // released fails the name check below instead of hanging the test.
    for (int i = 0; i < 10 && run.scene().name() == "Gameplay"; ++i) run.run(1);
    EXPECT_EQ(run.scene().name(), "MainMenu");
    EXPECT_EQ(run.engine().time().timeScale(), 0) << "the main menu sets its own";
}

TEST(UiManagerLeaving, RestartReloadsTheSameLevelAtNormalTime) {
    // A level other than 0, because 0 is also the default in the getInt below: a lost setting
    // would read as 0 and fail.
    test::GameplayRun run(4);
    run.run(1);
    UiManager::_instance->OnPausePannel();
    UiManager::_instance->OnRestart();
    // Checked before another frame runs, so it is the restart itself that ends the freeze, not the
    // reloaded scene.
    EXPECT_EQ(run.engine().time().timeScale(), 1);
    // The first scene start is the run's own, so the second marks the reloaded level.
    for (int i = 0; i < 10 && run.traced({{"ev", "scene"}, {"phase", "start"}}).size() < 2; ++i) run.run(1);
    ASSERT_EQ(run.traced({{"ev", "scene"}, {"name", "Gameplay"}, {"mode", "background"}}).size(), 2u);
    EXPECT_EQ(run.engine().prefs().getInt("LevelToLoad", 0), 4);
}

TEST(UiManagerLeaving, LevelSelectionLoadsAtOnceBehindTheLoadingPanel) {
    test::GameplayRun run(0);
    run.run(1);
    UiManager::_instance->onLevelSelection();
    EXPECT_TRUE(UiManager::_instance->loadingPannel->activeSelf());
    // No held load this time: asyn stays empty, and a single frame is enough to arrive.
    EXPECT_FALSE(UiManager::_instance->asyn);
    run.run(1);
    EXPECT_EQ(run.scene().name(), "LevelSelection");
    EXPECT_EQ(run.traced({{"ev", "ad"}, {"call", "hide_banner"}}).size(), 2u) << "at start and on leaving";
}

}  // namespace
}  // namespace qb
