/*
 * Runs the game in an SDL window with OpenGL, sound and live input. open must succeed first, since
 * it makes the window and the GL context that play draws with. run checks the options, calls play
 * and turns exceptions into exit codes. play builds the parts, hangs input and drawing on the
 * engine as callbacks, then loops: apply changed settings, run one frame, wait out the pace,
 * measure the next step. present draws the scene, then the widgets, saves any screenshot due and
 * swaps.
 */
#include "app/window/WindowFront.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/AllTypes.h"
#include "app/headless/ScriptPlayer.h"
#include "app/headless/autoplay/Autoplay.h"
#include "app/window/AudioOutput.h"
#include "app/window/InputRouter.h"
#include "app/window/Renderer.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlKeyNames.h"
#include "app/window/WidgetPainter.h"
#include "app/window/portable/FrameBench.h"
#include "app/window/portable/FrameStats.h"
#include "app/window/portable/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSceneFile = 3;
// Caps the step after a stall: a frame that took 2 seconds advances the game by 0.1.
constexpr double kMaxFrame = 0.1;        // unscaled seconds
constexpr double kHeldFrame = 1.0 / 60;  // the benchmark's and a minimised window's rate

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

WindowFront::WindowFront(HeadlessOptions options, WindowOptions window)
    : options_(std::move(options)), window_(std::move(window)) {}

WindowFront::~WindowFront() {
    // Sound first: its thread reads the engine's mixer. GL objects go while the context lives. The
    // widget router outlives the engine, whose widgets let go of it as their scene unloads.
    audio_.reset();
    router_.reset();
    painter_.reset();
    renderer_.reset();
    engine_.reset();
    widgets_.reset();
    // The null tests let this run after an open that stopped halfway. The context goes before the
    // window it was made for.
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    SDL_Quit();
    std::error_code ec;
    // runtimeDir_ is set only when open made the folder itself, so one supplied by the environment
    // is never removed. It goes after SDL_Quit, once SDL can no longer be using it.
    if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_, ec);
}

std::optional<std::string> WindowFront::open() {
    // SDL falls back to its offscreen driver where no display answers: a window nobody sees. That
    // driver is for those who ask for it by SDL_VIDEODRIVER (tests, screenshots without a display).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // mkdtemp writes the chosen name over the six X characters, so it needs this writable
        // copy. If it fails, start-up goes on without the variable.
        std::string dir = (std::filesystem::temp_directory_path() / "quillborn-runtime-XXXXXX").string();
        if (mkdtemp(dir.data())) {  // made private (0700), as the variable's folder must be
            runtimeDir_ = dir;
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return std::string(SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return "SDL found only its " + driver + " driver";
    // The attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Created hidden; play shows it once the scene is loaded, so no blank window stands there
    // during loading.
    sdlWindow_ = SDL_CreateWindow(
        "Quillborn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_.width, window_.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!sdlWindow_) return std::string(SDL_GetError());
    gl_ = SDL_GL_CreateContext(sdlWindow_);
    if (!gl_) return "no OpenGL 3.3 context: " + std::string(SDL_GetError());
    return std::nullopt;
}

int WindowFront::run(std::ostream& out, std::ostream& err) {
    // The stream stays the caller's. applySettings and saveScreenshot report to it, so it must
    // live as long as the run.
    err_ = &err;
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.assetsDir / "scenes", ec)) {
        err << "quillborn: --assets: " << options_.assetsDir.string() << " holds no scenes/ folder\n";
        return kExitUsage;
    }
    if (!SceneLoader(options_.assetsDir).sceneExists(options_.scene)) {
        err << "quillborn: --scene: no scene \"" << options_.scene << "\" in "
            << (options_.assetsDir / "scenes").string() << '\n';
        return kExitUsage;
    }
    // The particular handlers stand before the std::exception one, which would otherwise catch
    // whatever derives from it and give the general exit code.
    try {
        return play(out, err);
    } catch (const ScriptError& e) {
        err << "quillborn: " << e.what() << '\n';
        return kExitUsage;
    } catch (const SceneError& e) {
        err << "quillborn: " << e.what() << '\n';
        return kExitSceneFile;
    } catch (const std::exception& e) {
        // Without an engine there is no frame to name: the failure came while play was still
        // setting up.
        const std::string when =
            engine_ ? "frame " + std::to_string(engine_->time().frameCount()) + ": " : std::string();
        err << "quillborn: " << when << e.what() << '\n';
        return kExitFailure;
    }
}

int WindowFront::play(std::ostream& out, std::ostream& err) {
    std::optional<ScriptPlayer> script;
    // Read before the engine and renderer are built, so a bad script ends the run early.
    if (!options_.scriptPath.empty()) script.emplace(ScriptPlayer::fromFile(options_.scriptPath));
    if (!window_.recordPath.empty()) {
        try {
            recorder_ = std::make_unique<Recorder>(window_.recordPath);
        } catch (const std::runtime_error& e) {
            err << "quillborn: " << e.what() << '\n';
            return kExitUsage;
        }
    }

    registerAllTypes();
    engine_ = std::make_unique<Engine>(engineOptions(options_));

    renderer_ = std::make_unique<Renderer>();
    painter_ = std::make_unique<WidgetPainter>(options_.assetsDir, err);
    screenshot_ = std::make_unique<Screenshot>();
    widgets_ = std::make_unique<WidgetInput>(*engine_);
    // The router keeps company with objects built just above it, so the order matters. The
    // recorder pointer is null when nothing is being recorded, and recorder_ keeps ownership.
    router_ = std::make_unique<InputRouter>(*engine_, *widgets_, recorder_.get());
    audio_ = std::make_unique<AudioOutput>();
    // A missing sound device is reported but does not end the run.
    if (auto why = audio_->open(engine_->audio()))
        err << "quillborn: no sound device (" << *why << "); playing muted\n";

    if (script) {
        // Key and pad commands become SDL events, so they take the road of real input, and return
        // true. Others return false, including a key whose name SDL does not know.
        script->onCommand = [this](const ScriptPlayer::Command& c) {
            if (c.body.value("do", "") == "key") {
                const std::string& name = c.body["name"].get_ref<const std::string&>();
                if (const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
                    sc != SDL_SCANCODE_UNKNOWN) {
                    SDL_Event e{};
                    e.type = c.body["action"] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
                    e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                    e.key.windowID = SDL_GetWindowID(sdlWindow_);
                    e.key.keysym.scancode = sc;
                    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
                    SDL_PushEvent(&e);
                    return true;
                }
            }
            if (c.body.value("do", "") == "pad") {
                SDL_Event e{};
                const bool down = c.body["action"] == "down";
                const int code = SdlKeyNames().padCode(c.body["name"].get_ref<const std::string&>());
                // padCode numbers triggers from kTriggerCodes, so taking that base off gives back
                // the SDL axis. Triggers are axes and need a motion event, not a button event.
                if (code >= KeyNames::kTriggerCodes) {
                    // A trigger all the way in, or back at rest.
                    e.type = SDL_CONTROLLERAXISMOTION;
                    e.caxis.axis = static_cast<Uint8>(code - KeyNames::kTriggerCodes);
                    e.caxis.value = down ? SDL_JOYSTICK_AXIS_MAX : 0;
                } else {
                    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                    e.cbutton.button = static_cast<Uint8>(code);
                    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
                }
                SDL_PushEvent(&e);
                return true;
            }
            // Commands sent on as events have returned by now and are not recorded here; the
            // router was given the same recorder.
            if (recorder_) recorder_->command(c.body, engine_->time().unscaledTime());
            return false;
        };
    }
    // The bot plays in the window too, so a person can watch it.
    std::optional<Autoplay> bot;
    // This callback refers to locals of play, so the engine must not run a frame after play
    // returns. The bot is still empty here and is created after the scene loads, hence the test
    // before its step.
    engine_->onInput = [&] {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
        // A window with no area leaves the engine's last screen size in place.
        if (w > 0 && h > 0) engine_->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        if (recorder_ && window_.fixedFrameTime) recorder_->setFrame(engine_->time().frameCount());
        router_->poll(sdlWindow_);
        // The script runs after the poll, so events it pushes wait in SDL's queue until it is next
        // read.
        if (script) script->runDue(*engine_);
        if (bot) bot->step();
    };
    engine_->onPresent = [this] { present(); };
    engine_->scenes().loadNow(options_.scene);
    if (options_.autoplay) bot.emplace(*engine_, out);
    SDL_ShowWindow(sdlWindow_);

    FrameStats stats;
    std::optional<FrameBench> bench;
    if (window_.benchFrames) bench.emplace(window_.benchFrames);
    // A stop due on a frame boundary is met there, whatever the rounding of summed frame times.
    constexpr double kTolerance = 1e-6;
    Clock::time_point last = Clock::now();
    // There is no earlier frame to measure yet, so the first step is a set value.
    double dt = window_.fixedFrameTime ? options_.dt : kHeldFrame;
    while (!engine_->quitRequested()) {
        // Sixty steps of 1/60 may add up to a hair under 1; the tolerance still ends a one-second
        // run there, not a frame later.
        if (options_.seconds && engine_->time().unscaledTime() + kTolerance >= *options_.seconds) break;
        applySettings();
        const Clock::time_point start = Clock::now();
        // Cleared so that a frame that never reached present can be told from one that did.
        presented_ = {};
        engine_->frame(static_cast<float>(dt));
        // The request changes the setting, not the window; applySettings carries it out at the top
        // of a later pass.
        if (router_->takeFullscreenRequest())
            engine_->playerSettings().step(PlayerSettings::Id::Fullscreen, 1);
        // Frames before benchAt are not timed. The sample is taken ahead of the pacing sleep, so
        // the wait does not count.
        if (bench && engine_->time().unscaledTime() >= window_.benchAt) {
            bench->add(seconds(Clock::now() - start));
            if (bench->full()) break;
        }
        // With vsync the swap waits for the display, which is no work of ours; without, a software
        // renderer draws in the swap, which is.
        const bool swapped = vsync_ && presented_ != Clock::time_point{};
        const double work = seconds((swapped ? presented_ : Clock::now()) - start);
        // The deadline counts from the frame's start, so work is part of the pace: at 16 ms, a
        // frame with 5 ms of work sleeps about 11. A deadline already past does not wait.
        if (const double pace = framePace(); pace > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pace)));
        const Clock::time_point now = Clock::now();
        const double frame = seconds(now - last);
        last = now;
        // With a fixed frame time dt keeps its starting value, so the game's steps do not depend
        // on how fast the machine is.
        if (!window_.fixedFrameTime) dt = std::min(frame, kMaxFrame);
        if (window_.showFps)
            if (auto line = stats.add(frame, work)) err << "quillborn: " << *line << '\n';
    }
    if (bot) bot->runEnded();
    engine_->shutdown();
    // An uncompleted bot run sets the code first; a missing or failed screenshot or an unfinished
    // benchmark then replaces it.
    int code = bot && !bot->completed() ? Autoplay::kExitNotCompleted : 0;
    if (!window_.screenshotPath.empty() && !screenshotTaken_) {
        err << "quillborn: the run ended before --screenshot-at; no screenshot taken\n";
        code = kExitFailure;
    }
    if (screenshotFailed_) code = kExitFailure;
    if (bench) {
        if (!bench->full()) {
            err << "quillborn: the run ended before --bench-frames were all timed\n";
            code = kExitFailure;
        }
        out << "quillborn: " << bench->summary() << '\n';
    }
    return code;
}

// Called on every pass, but does nothing until the settings' version moves. A failed switch to
// full screen is therefore reported once and not tried again before the next change.
void WindowFront::applySettings() {
    const PlayerSettings& settings = engine_->playerSettings();
    if (settings.version() == settingsApplied_) return;
    settingsApplied_ = settings.version();
    const WindowPolicy& policy = engine_->windowPolicy();
    const bool full = policy.fullscreen();
    if (full != static_cast<bool>(SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FULLSCREEN_DESKTOP) &&
        SDL_SetWindowFullscreen(sdlWindow_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        *err_ << "quillborn: full screen: " << SDL_GetError() << '\n';
    // The benchmark times the work alone: no waiting for the display. Where the display cannot sync
    // (Xvfb), the setting stays on and the frame cap paces the loop.
    const int interval = window_.benchFrames ? 0 : policy.swapInterval();
    // True only if SDL accepted an interval other than 0. play relies on this to decide whether
    // time spent in the swap was waiting or work.
    vsync_ = SDL_GL_SetSwapInterval(interval) == 0 && interval != 0;
}

double WindowFront::framePace() const {
    // A minimised window may not wait in its swap: held to a rate, it does not spin.
    const bool minimised = SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_MINIMIZED;
    if (window_.benchFrames || minimised) return kHeldFrame;
    // play treats zero or less as no wait at all.
    return engine_->windowPolicy().frameTime();
}

void WindowFront::present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
    // Needs a loaded scene; play loads one before its first frame.
    const Scene& scene = *engine_->scene();
    // Effects and widgets take the unscaled time, so they keep moving whatever the game's time
    // scale is.
    effects_.update(scene, engine_->time().unscaledDeltaTime());
    renderer_->draw(scene, effects_, w, h);
    painter_->draw(scene, *widgets_, {static_cast<float>(w), static_cast<float>(h)},
                   engine_->time().unscaledDeltaTime());
    // Both screenshots are read before the swap, after which the back buffer's contents are
    // undefined.
    if (!window_.screenshotPath.empty() && !screenshotTaken_ &&
        engine_->time().unscaledTime() + 1e-6 >= window_.screenshotAt)
        saveScreenshot(window_.screenshotPath, true);
    if (router_->takeScreenshotRequest()) saveScreenshot(Screenshot::nextFreeName(engine_->dataDir()), false);
    // Stamped just before the swap, so that play can leave the wait for the display out of its
    // work time.
    presented_ = Clock::now();
    SDL_GL_SwapWindow(sdlWindow_);
}

void WindowFront::saveScreenshot(const std::filesystem::path& file, bool thenQuit) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
    if (auto problem = screenshot_->save(file, w, h)) {
        *err_ << "quillborn: screenshot: " << *problem << '\n';
        // Asked for on the command line, it was the run's purpose; F12's failure only is told.
        screenshotFailed_ = thenQuit;
    } else
        *err_ << "quillborn: screenshot saved to " << file.string() << '\n';
    if (thenQuit) {
        // Set on failure too, so the picture is not tried again and play does not also report that
        // the run ended too early. The failure reaches the exit code through screenshotFailed_.
        screenshotTaken_ = true;
        engine_->quit();
    }
}

}  // namespace qb
