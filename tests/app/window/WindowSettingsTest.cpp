// The player's settings in the window's input router, fed as SDL events in the real Gameplay
// scene: the focus manners follow the settings, and the settings panel's capture takes the next key
// or pad button pressed (never a drifting stick or a trigger held from before) for the control.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "../../game/GameplayRun.h"
#include "app/headless/ScriptPlayer.h"
#include "app/window/InputRouter.h"
#include "app/window/portable/InputBindings.h"
#include "app/window/portable/Recorder.h"
#include "game/ui/UiManager.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/ui/SettingsPanel.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb::test {
namespace {

using Id = PlayerSettings::Id;
using Device = PlayerSettings::Device;

// Like the fixture for the window's manners, but the constructor already leaves the objective
// panel, so each test starts in play.
class WindowSettings : public ::testing::Test {
protected:
    WindowSettings() {
        SDL_Init(SDL_INIT_EVENTS);
        run = std::make_unique<GameplayRun>(0);
        widgets = std::make_unique<WidgetInput>(run->engine());
        router = std::make_unique<InputRouter>(run->engine(), *widgets, nullptr);
        run->run(1);
        ui = run->scene().findObjectOfType<UiManager>();
        run->levelManager().HitOkay();
        step();
    }
    ~WindowSettings() override {
        // The same order as there: the router before what it refers to, and the run before the
        // widgets.
        router.reset();
        run.reset();
        widgets.reset();
        SDL_Quit();
    }
    PlayerSettings& settings() { return run->engine().playerSettings(); }
    void step() {
        router->poll(nullptr);
        run->run(1);
    }
    void push(SDL_Event e) {
        SDL_PushEvent(&e);
        step();
    }
    // Press and release are separate calls here, so a test can look at the game while the key is
    // still down.
    void key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // Travel runs from -1 to 1 and is scaled to SDL's signed 16-bit range: 0.9 becomes 29490 and 1
    // becomes 32767. Anything beyond 1 would not fit.
    void axis(SDL_GameControllerAxis a, float travel) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(travel * 32767);
        push(e);
    }
    void window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // The panel is made active first, so its texts follow the settings in the frames that come
    // after.
    SettingsPanel& panel() {
        run->object("settingsPanel").setActive(true);
        return *run->object("settingsPanel").getComponent<SettingsPanel>();
    }
    // The panel's row shows that control.
    void show(SettingsPanel& p, const char* action) {
        // Walks the panel's row forward until it stands on the wanted control. The limit of 40
        // steps turns an unknown name into a failed check instead of an endless loop.
        for (int i = 0; i < 40 && settings().controls()[p.control].action != action; ++i) p.nextControl();
        ASSERT_EQ(settings().controls()[p.control].action, action);
    }
    bool jumpHeld() { return run->engine().input().key(run->engine().input().keyId("Jump")); }

    std::unique_ptr<GameplayRun> run;
    std::unique_ptr<WidgetInput> widgets;
    std::unique_ptr<InputRouter> router;
    UiManager* ui = nullptr;
};

TEST_F(WindowSettings, FocusLossPausesAndMutesAsTheSettingsSay) {
    struct Case {
        bool pause, mute;
    };
    // All four combinations are tried, which shows that pausing and muting do not depend on each
    // other.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pause << ", mute " << c.mute);
        settings().set(Id::PauseOnFocusLoss, c.pause);
        settings().set(Id::MuteOnFocusLoss, c.mute);
        window(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(ui->isPasused, c.pause);
        EXPECT_EQ(settings().masterGain(), c.mute ? 0.0f : 1.0f);
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(settings().masterGain(), 1.0f);
        // Focus coming back restores the sound but not the game, so a paused case is resumed by
        // hand and the next one starts in play at full volume.
        if (ui->isPasused) ui->OnResume();
        step();
    }
}

// A recording keeps the focus change itself, not the pause it pressed: played back headless, the same
// change pauses and mutes there as the settings ask, and no second press undoes the pause.
TEST_F(WindowSettings, ARecordedFocusLossReplaysAsTheSamePauseAndMute) {
    settings().set(Id::MuteOnFocusLoss, true);
    std::ostringstream out;
    Recorder recorder(out);
    router = std::make_unique<InputRouter>(run->engine(), *widgets, &recorder);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(ui->isPasused);
    EXPECT_EQ(out.str().find("\"press\""), std::string::npos) << out.str();

    // A second game, brought into play by the same steps. The mute setting is made again because
    // the recording holds only the focus change, and what that change does depends on the settings
    // of the game that plays it.
    GameplayRun replay(0);
    replay.engine().playerSettings().set(Id::MuteOnFocusLoss, true);
    replay.run(1);
    replay.levelManager().HitOkay();
    replay.run(1);
    ScriptPlayer script = ScriptPlayer::fromText(out.str(), "focus");
    // One command only: a second would be the pause itself, recorded beside its cause.
    ASSERT_EQ(script.commands().size(), 1u) << out.str();
    // By the time the window heard it.
    for (int frame = 0; frame < 60; ++frame) {
        // Commands that have fallen due are applied before the frame, as the router's poll is; 60
        // frames leave room for the time stamped on the command.
        script.runDue(replay.engine());
        replay.run(1);
    }
    EXPECT_TRUE(replay.scene().findObjectOfType<UiManager>()->isPasused);
    EXPECT_EQ(replay.engine().playerSettings().masterGain(), 0.0f);
}

TEST_F(WindowSettings, AKeyThatPressedAButtonIsNotHeardByItsOwnNameToo) {
    Input& input = run->engine().input();
    key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(ui->isPasused);
    EXPECT_FALSE(input.key(input.keyId("escape"))) << "the main menu would also ask to quit";
    key(SDL_SCANCODE_ESCAPE, false);
    // The release has to be swallowed as well, or the game would hear a key come up that it never
    // heard go down.
    EXPECT_FALSE(input.keyUp(input.keyId("escape")));
    key(SDL_SCANCODE_M, true);  // a key of no button is
    EXPECT_TRUE(input.key(input.keyId("m")));
    key(SDL_SCANCODE_M, false);
}

TEST_F(WindowSettings, ACapturedKeyRebindsTheControlAndDoesNothingElse) {
    SettingsPanel& p = panel();
    show(p, "jump");
    p.captureKey();
    // The panel's text is brought up to date by a frame, so the prompt can only be read after one.
    step();
    EXPECT_EQ(run->object("keyText").getComponent<Text>()->text(), "PRESS A KEY");
    key(SDL_SCANCODE_G, true);
    // The press that ends the capture must not also act through the binding it has just made; the
    // next press of G is the first that jumps.
    EXPECT_FALSE(jumpHeld()) << "the captured key acted";
    key(SDL_SCANCODE_G, false);
    EXPECT_EQ(settings().binding(Device::Keyboard, "jump"), SDL_SCANCODE_G);
    step();
    EXPECT_EQ(run->object("keyText").getComponent<Text>()->text(), "G");
    key(SDL_SCANCODE_G, true);
    EXPECT_TRUE(jumpHeld());
    key(SDL_SCANCODE_G, false);
    // Binding G replaces the old key rather than adding a second one.
    key(SDL_SCANCODE_SPACE, true);
    EXPECT_FALSE(jumpHeld()) << "Space still jumps";
    key(SDL_SCANCODE_SPACE, false);

    // Escape gives the capture up; unbinding leaves the control without a key.
    p.captureKey();
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    // A control of -1 means that no capture is running. Escape ended it without becoming the key,
    // so G is still bound.
    EXPECT_EQ(settings().capture().control, -1);
    EXPECT_EQ(settings().binding(Device::Keyboard, "jump"), SDL_SCANCODE_G);
    p.unbindKey();
    step();
    key(SDL_SCANCODE_G, true);
    EXPECT_FALSE(jumpHeld());
    key(SDL_SCANCODE_G, false);
    EXPECT_EQ(run->object("keyText").getComponent<Text>()->text(), "-");

    // A new router, as after a restart, reads the rebinding back.
    settings().setBinding(Device::Keyboard, "jump", SDL_SCANCODE_H);
    // The new router has seen none of the captures above, so it can know H only from the settings.
    router = std::make_unique<InputRouter>(run->engine(), *widgets, nullptr);
    key(SDL_SCANCODE_H, true);
    EXPECT_TRUE(jumpHeld());
}

// The capture ends only when a trigger is seen to go from rest to pressed. The left one goes from
// 0.9 to 1.0 and is passed over, since it was never let go; after dropping to 0.1 it is taken at
// 0.8. The right one at 0.5 is not far enough to count.
TEST_F(WindowSettings, APadCaptureTakesATriggerOnlyFromRestAndNeverAStick) {
    SettingsPanel& p = panel();
    show(p, "jump");
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f);  // held before the capture began
    p.capturePad();
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.95f);  // a stick pushed or drifting
    axis(SDL_CONTROLLER_AXIS_LEFTY, -0.3f);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);  // a resting finger, short of the press
    // The capture still names the panel's control, so it is waiting and nothing before this line
    // has ended it.
    EXPECT_EQ(settings().capture().control, p.control) << "something was taken";
    EXPECT_FALSE(settings().hasBinding(Device::Gamepad, "jump"));
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.1f);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8f);
    EXPECT_EQ(settings().capture().control, -1);
    ASSERT_TRUE(settings().hasBinding(Device::Gamepad, "jump"));
    step();
    EXPECT_EQ(run->object("padText").getComponent<Text>()->text(), "Left trigger");
    // Back to zero first, so that the 0.9 after it is a new press made under the new binding.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f);
    EXPECT_TRUE(jumpHeld());

    // A pad button.
    p.capturePad();
    // The left trigger is still at 0.9 from the check above, so this capture too begins with it
    // held, and the shoulder button must be the one taken.
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    push(e);
    EXPECT_EQ(settings().binding(Device::Gamepad, "jump"), SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
}

TEST_F(WindowSettings, TheTurretsOwnStickGoesIntoARecordingAndBackToRest) {
    std::ostringstream out;
    Recorder recorder(out);
    // Let go before the new one is built; a plain assignment would construct the second router
    // while the first still exists.
    router.reset();
    router = std::make_unique<InputRouter>(run->engine(), *widgets, &recorder);
    run->object("wolfTurretPanel").setActive(true);
    step();
    // At the reference size a point is one unit, so the pointer goes down 190 units in from the
    // left and bottom edges and then moves 70 to the right.
    const Vec2 window{1280, 720};
    // The pointer goes straight to the widgets, not through SDL, so what reaches the recording
    // comes from the stick and not from a mouse event.
    widgets->pointerDown({190, 530}, window);
    widgets->pointerMove({260, 530}, window);
    step();
    widgets->pointerUp({260, 530}, window);
    step();
    std::vector<float> heard;
    const ScriptPlayer script = ScriptPlayer::fromText(out.str(), "stick");
    for (const auto& c : script.commands())
        if (c.body["do"] == "axis" && c.body["name"] == "Touch Horizontal") heard.push_back(c.body["value"]);
    // One value for the push and one for the release. Without the closing zero a replay would
    // leave the stick pushed over for good.
    ASSERT_EQ(heard.size(), 2u) << out.str();
    EXPECT_GT(heard[0], 0.5f);
    EXPECT_EQ(heard[1], 0.0f);
    // The quotes are part of the search, so the name "Touch Horizontal" does not match: there a
    // space, not a quote, stands before the H.
    EXPECT_EQ(out.str().find("\"Horizontal\""), std::string::npos) << "a bound axis twice";
}

}  // namespace
}  // namespace qb::test
