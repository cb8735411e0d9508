#pragma once
// Scene changes. An immediate load replaces the scene at the end of the frame; a background load
// reads the file off the game thread, reports progress up to 0.9, and activates only once allowed.
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace qb {

class Engine;
class Scene;
class SceneLoader;
struct SceneDoc;

// A background load's file is read on a worker; two frames after the request the scene is built
// (progress 0.9), and a bad file throws SceneError from that frame, the running scene staying.
class AsyncSceneLoad {
public:
    ~AsyncSceneLoad();
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return name_; }
    // While false the load holds at 0.9 and the old scene keeps running.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name_;
    std::future<std::unique_ptr<SceneDoc>> future_;
    std::unique_ptr<Scene> scene_;  // built, waiting for activation
    int64_t requestFrame_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    SceneManager(Engine& engine, SceneLoader& loader);
    ~SceneManager();

    Scene* current() const { return current_.get(); }
    SceneLoader& loader() { return loader_; }

    // Every load refuses at once, with a SceneError naming it, a scene name that is not a plain name
    // or not found; a scene that fails to build never replaces the running one.

    // Builds and starts the scene at once (start-up and tests). Throws SceneError.
    void loadNow(std::string_view name);
    // The same from a scene read beforehand, perhaps edited (benchmarks and tests sizing a level).
    void loadNow(const SceneDoc& doc);
    // Replaces the scene at the end of this frame; a bad file throws SceneError from that frame.
    void loadScene(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
    // Makes a scene built in code (tests, tools) the current one and activates it; the old one goes first.
    void adopt(std::unique_ptr<Scene> scene);

    void unload();

    // Frame hooks: background progress at the frame's start; replacement at its end.
    void beginFrame();
    void endFrame();

private:
    std::unique_ptr<Scene> build(const SceneDoc& doc);
    void start(std::unique_ptr<Scene> scene, const char* mode);
    void dropAsync();

    Engine& engine_;
    SceneLoader& loader_;
    std::unique_ptr<Scene> current_;
    std::string pendingImmediate_;
    std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace qb
