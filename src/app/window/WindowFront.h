#pragma once
// The game in a window: SDL2 for the window, input and sound, OpenGL 3.3 core for the scene and Dear
// ImGui for the widgets, over the same engine, scenes and game code as the headless run. Frames
// follow real time (each frame's unscaled time is the time it took, at most 0.1 s so a stall does
// not turn into a burst of physics steps), or advance by --dt each when it is given, so a recording
// replays headless frame for frame. The player's settings choose full screen, vsync and a frame cap;
// with neither vsync nor a cap the loop runs free. A script's keys go in as the window's own key
// events, so they act through the bindings as a player's would.
//
// Besides the headless run's options it takes --record FILE (the player's input as a headless
// script), --screenshot FILE --screenshot-at S (a PNG at that unscaled time, then quit; a picture not
// taken or not written fails the run), --window-size WxH, --fps, and --bench-frames N --bench-at S
// (from that unscaled time, N frames' work timed without waiting for the display, the median and the
// 99th percentile printed, then quit). F12 saves screenshot-N.png in the data folder at any time; F11
// and Alt+Enter switch full screen on and off (the setting follows).
#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessOptions.h"
#include "app/window/portable/WeaponEffects.h"

namespace qb {

class AudioOutput;
class Engine;
class InputRouter;
class Recorder;
class Renderer;
class Screenshot;
class WidgetInput;
class WidgetPainter;

class WindowFront {
public:
    WindowFront(HeadlessOptions options, WindowOptions window);
    ~WindowFront();
    WindowFront(const WindowFront&) = delete;
    WindowFront& operator=(const WindowFront&) = delete;

    // Opens the window (hidden until the first scene has loaded) and its GL context; returns why
    // not when there is no display to open it on.
    std::optional<std::string> open();

    // Plays until the game or the player quits, --seconds have passed or the screenshot is taken.
    // Problems go to `err`, one line each. Exit codes as the headless run's: 0 a normal stop, 2 bad
    // options or script, 3 a bad scene file, 1 anything else.
    int run(std::ostream& out, std::ostream& err);

private:
    int play(std::ostream& out, std::ostream& err);
    void present();
    void saveScreenshot(const std::filesystem::path& file, bool thenQuit);
    // The player's window settings, when they changed since the last time.
    void applySettings();
    // How long this frame should take at least, in seconds; 0 for no wait.
    double framePace() const;

    using Clock = std::chrono::steady_clock;

    HeadlessOptions options_;
    WindowOptions window_;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool vsync_ = false;
    uint64_t settingsApplied_ = ~uint64_t{0};
    std::ostream* err_ = nullptr;
    WeaponEffects effects_;

    // Torn down in the destructor's order, not in declaration order.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<WidgetInput> widgets_;
    std::unique_ptr<InputRouter> router_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WidgetPainter> painter_;
    std::unique_ptr<Screenshot> screenshot_;
    std::unique_ptr<AudioOutput> audio_;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
    // SDL's Wayland probe complains on stderr where XDG_RUNTIME_DIR is unset; we give it a private
    // folder for the run instead, removed at the end (empty when the variable was set already).
    std::filesystem::path runtimeDir_;
    Clock::time_point presented_;  // this frame's swap, or zero before it
};

}  // namespace qb
