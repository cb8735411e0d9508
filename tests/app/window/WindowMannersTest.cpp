// The window's manners in the real Gameplay scene, fed as SDL events through the window's input
// router: Escape pauses and resumes, the controls help opens over the pause panel from F1 and closes
// before the game resumes, and a window that loses the focus or is minimised pauses the game in play
// and stays paused.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "../../game/GameplayRun.h"
#include "app/window/InputRouter.h"
#include "game/ui/UiManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb::test {
namespace {

// Holds a real run of the game with the window's router on top. A test pushes SDL events into
// SDL's queue, step() lets the router drain them and then runs a frame, and the test reads the
// result from the scene.
class WindowManners : public ::testing::Test {
protected:
    WindowManners() {
        // Only the event queue is started: pushed events need no video driver, and the one test
        // that needs a window starts video itself.
        SDL_Init(SDL_INIT_EVENTS);
        run = std::make_unique<GameplayRun>(0);
        widgets = std::make_unique<WidgetInput>(run->engine());
        router = std::make_unique<InputRouter>(run->engine(), *widgets, nullptr);
        run->run(1);
        ui = run->scene().findObjectOfType<UiManager>();
    }
    // The resets are spelled out because members would otherwise go in reverse order of
    // declaration, the widgets before the run. The router refers to both, so it goes before
    // either, and SDL stops after all of them.
    ~WindowManners() override {
        // The engine's widgets let go of the pointer router as their scene unloads: it goes last.
        router.reset();
        run.reset();
        widgets.reset();
        SDL_Quit();
    }

    // Leaves the objective panel that the scene starts on. A failed ASSERT here returns from this
    // helper only, so the calling test goes on after it.
    void play() {
        run->levelManager().HitOkay();
        step();
        ASSERT_TRUE(ui->pauseButton->activeInHierarchy()) << "not in play";
    }
    // The router is polled before the frame, so an event pushed just before the call is already
    // applied when the scene updates. The window matters only to the test that sends mouse
    // positions; the others pass none.
    void step(SDL_Window* window = nullptr) {
        router->poll(window);
        run->run(1);
    }
    // A full tap: press and release are each pushed and stepped on their own, so one call runs two
    // frames and the game sees the key down for one of them.
    void key(SDL_Scancode sc, SDL_Keymod mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = sc;
            e.key.keysym.mod = mod;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            step();
        }
    }
    void window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        step();
    }
    // Checks that the panel, the manager's flag and the time scale tell the same story before it
    // answers, so a pause that shows the panel but leaves the clock running fails wherever this is
    // called.
    bool paused() const {
        const bool panel = ui->pausePannel->activeInHierarchy();
        EXPECT_EQ(panel, ui->isPasused);
        EXPECT_EQ(run->engine().time().timeScale(), panel ? 0.0f : 1.0f);
        return panel;
    }
    bool helpShown() { return run->object("controlsHelpPanel").activeInHierarchy(); }

    std::unique_ptr<GameplayRun> run;
    std::unique_ptr<WidgetInput> widgets;
    std::unique_ptr<InputRouter> router;
    UiManager* ui = nullptr;
};

// The second round shows that a resume leaves nothing behind that would make the next Escape act
// differently.
TEST_F(WindowManners, EscapeTogglesThePausePanel) {
    play();
    for (int round = 0; round < 2; ++round) {
        key(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(paused()) << "round " << round;
        key(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(paused()) << "round " << round;
    }
}

TEST_F(WindowManners, TheControlsHelpOpensOverThePausePanelAndClosesFirst) {
    play();
    key(SDL_SCANCODE_F1);  // in play: the game pauses under the help
    EXPECT_TRUE(paused());
    EXPECT_TRUE(helpShown());
    key(SDL_SCANCODE_F1);
    EXPECT_FALSE(helpShown());
    EXPECT_TRUE(paused());
    key(SDL_SCANCODE_F1);
    EXPECT_TRUE(helpShown());
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(helpShown()) << "Escape closes the help before it resumes";
    EXPECT_TRUE(paused());
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(paused());

    // The pause panel's button and the HUD's help button, as a finger would press them.
    for (const char* button :
         {"pauseButton", "controlsButton", "controlsHelpCloseButton", "pauseResumeButton", "helpButton",
          "controlsHelpCloseButton", "pauseResumeButton"})
        ASSERT_TRUE(pressButton(run->scene(), button, nullptr)) << button;
    // The first four presses pause, open the help, close it and resume; the last three start from
    // the HUD's help button and need the resume button again, so that way in pauses too.
    EXPECT_FALSE(paused());
    EXPECT_FALSE(helpShown());
}

// Enter asks for full screen only together with Alt, tried with both Enter keys and both Alt keys;
// plain Enter must ask for nothing.
TEST_F(WindowManners, TheWindowsOwnKeysAskForFullScreenAndScreenshots) {
    play();
    struct Case {
        SDL_Scancode key;
        SDL_Keymod mod;
        bool fullscreen, screenshot;
    } cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, true, false},      {SDL_SCANCODE_RETURN, KMOD_LALT, true, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true, false}, {SDL_SCANCODE_RETURN, KMOD_NONE, false, false},
        {SDL_SCANCODE_F12, KMOD_NONE, false, true},
    };
    for (const Case& c : cases) {
        key(c.key, c.mod);
        EXPECT_EQ(router->takeFullscreenRequest(), c.fullscreen)
            << SDL_GetScancodeName(c.key) << " mod " << c.mod;
        EXPECT_EQ(router->takeScreenshotRequest(), c.screenshot) << SDL_GetScancodeName(c.key);
        // Taking a request clears it. Were it to stay set, the plain Enter case would still see
        // the request of the case before it.
        EXPECT_FALSE(router->takeFullscreenRequest()) << "asked once, taken once";
    }
    EXPECT_FALSE(paused()) << "none of them is a game key";
}

// The panel's three texts are compared with what the bindings report, so a text that no longer
// matches them fails here.
TEST_F(WindowManners, TheHelpTellsTheBindings) {
    step();
    const std::string keys = run->object("controlsHelpKeys").getComponent<Text>()->text();
    const std::string pad = run->object("controlsHelpPad").getComponent<Text>()->text();
    const std::string actions = run->object("controlsHelpActions").getComponent<Text>()->text();
    EXPECT_EQ(keys, InputBindings::help().keyboard);
    EXPECT_EQ(pad, InputBindings::help().gamepad);
    EXPECT_EQ(actions, InputBindings::help().actions);
}

TEST_F(WindowManners, LosingTheWindowPausesInPlayUntilThePlayerResumes) {
    play();
    for (SDL_WindowEventID what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        window(what);
        EXPECT_TRUE(paused()) << "event " << what;
        // The clock's text is kept at the moment of the pause and compared after 180 more frames,
        // which would show time passing behind the panel.
        const std::string clock = run->object("timeText").getComponent<Text>()->text();
        window(SDL_WINDOWEVENT_RESTORED);
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        run->run(180);
        EXPECT_TRUE(paused()) << "coming back does not resume, event " << what;
        EXPECT_EQ(run->object("timeText").getComponent<Text>()->text(), clock) << "the clock ran on";
        window(what);  // again while paused: still paused, not toggled
        EXPECT_TRUE(paused());
        // Resuming here puts the game back in play, so the second kind of event starts from the
        // same state as the first.
        key(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(paused());
    }
}

// There is no call to play(), so the objective panel is still up; a pause here would lay a second
// panel over it.
TEST_F(WindowManners, LosingTheWindowOutsidePlayPausesNothing) {
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // on the objective panel
    EXPECT_FALSE(paused());
    EXPECT_TRUE(ui->objectivePanel->activeInHierarchy());
}

TEST_F(WindowManners, TheJoystickKnobFollowsTheMouseInAWindowOfAnotherShape) {
    // SDL reads the variable while video starts, so it is set just before and removed straight
    // after, which keeps it from other tests in this process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    unsetenv("SDL_VIDEODRIVER");
    if (!video) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* sdl = SDL_CreateWindow("test", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    play();
    SceneObject& knob = run->object("wolfJoyStickKnob");
    // A copy of the resting place, taken before the first press, from which the later offsets are
    // measured.
    const Vec3 rest = knob.localPosition();
    // 800x600 shows the 1280x720 reference whole at 0.625: the stick's centre, 190 units in from the
    // bottom-left corner, is at (118.75, 481.25); 40 points right is 64 units of the 70 it travels.
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The event carries the id of the window that step() hands to the router, so its
            // position is measured in that window's 800x600.
            e.motion.windowID = SDL_GetWindowID(sdl);
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(sdl);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
        step(sdl);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 119, 481);
    mouse(SDL_MOUSEMOTION, 159, 481);
    EXPECT_NEAR(knob.localPosition().x - rest.x, 64, 1.5f);
    EXPECT_NEAR(knob.localPosition().y - rest.y, 0, 1.5f);
    // The axis leaves out the first tenth of the travel and stretches the rest to 1: 64 of 70 is
    // 0.914, less 0.1 is 0.814, divided by 0.9 is about 0.905.
    EXPECT_NEAR(run->engine().input().axis(run->engine().input().axisId("Horizontal")),
                (64.0f / 70 - 0.1f) / 0.9f, 0.03f);
    // From 481 up to 381 is 100 points, or 160 units at 0.625, well past the 70 the knob may
    // travel.
    mouse(SDL_MOUSEMOTION, 119, 381);  // far up: held to the rim
    EXPECT_NEAR(knob.localPosition().y - rest.y, 70, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 119, 381);
    EXPECT_EQ(knob.localPosition(), rest);
    SDL_DestroyWindow(sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qb::test
