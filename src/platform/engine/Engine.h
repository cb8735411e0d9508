#pragma once
// One engine per run: clock, input, log, trace, stored settings, services and the current scene.
// frame() runs the frame in the order the game's timings rely on:
//   1 input (Start of a scene swapped in since the last frame, advertising events, the front's hook)
//   2 fixed steps   3 frame steps
//   4 sequences and delayed calls   5 late steps   6 present (the front's hook)
//   7 deferred destruction, then scene replacement
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/engine/WindowPolicy.h"
#include "platform/services/Ads.h"
#include "platform/services/Os.h"

namespace qb {

class Analytics;
class AudioMixer;
class Scene;
class SceneLoader;
class SoundBank;

struct EngineOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    std::string tracePath;  // empty: no trace file
    bool traceToMemory = false;
    bool quietLog = false;
    AdsMode adsMode = AdsMode::Fill;
    // Initialise the advertising service at once, without consent, as the splash would have: for a
    // run that starts past the splash.
    bool adsInitialised = false;
    // Sees every trace line from the first one on, including those written while the engine starts.
    Trace::Observer traceObserver;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // For looks only (drifting lights, wobbling widgets, wandering props): a stream of its own, so
    // adding or removing decoration never changes what a seeded run plays out.
    Random& cosmeticRandom() { return cosmeticRandom_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Prefs& prefs() { return *prefs_; }
    PlayerSettings& playerSettings() { return *playerSettings_; }
    const PlayerSettings& playerSettings() const { return *playerSettings_; }
    WindowPolicy& windowPolicy() { return *windowPolicy_; }
    const WindowPolicy& windowPolicy() const { return *windowPolicy_; }
    const Settings& settings() const { return settings_; }
    Analytics& analytics() { return *analytics_; }
    Ads& ads() { return *ads_; }
    Os& os() { return os_; }
    SoundBank& sounds() { return *sounds_; }
    AudioMixer& audio() { return *audio_; }
    SceneManager& scenes() { return scenes_; }
    Scene* scene() const { return scenes_.current(); }
    const std::filesystem::path& assetsDir() const;
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The window the scene is shown in, in pixels: what late steps lay screen positions out for. A
    // front with a window sets it before each frame; one without keeps the reference 1280×720.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

    // Advances one frame by that many unscaled seconds.
    void frame(float unscaledDt);
    std::function<void()> onInput;
    std::function<void()> onPresent;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Normal end of a run: writes the trace's closing line; unsaved settings flush as the engine goes.
    void shutdown();

private:
    Trace trace_;
    Log log_;
    Time time_;
    Random random_;
    Random cosmeticRandom_;
    Input input_;
    std::filesystem::path dataDir_;
    Settings settings_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<PlayerSettings> playerSettings_;
    std::unique_ptr<WindowPolicy> windowPolicy_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Ads> ads_;
    Os os_{trace_, log_};
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<SceneLoader> loader_;
    SceneManager scenes_;
    Vec2 screenSize_{1280, 720};
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace qb
