#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"

namespace qb {

namespace {
// A background load takes this many frames at least, so runs stay reproducible however fast the
// worker thread is.
constexpr int64_t kBackgroundFrames = 2;
}  // namespace

SceneManager::SceneManager(Engine& engine, SceneLoader& loader) : engine_(engine), loader_(loader) {}

AsyncSceneLoad::~AsyncSceneLoad() = default;

SceneManager::~SceneManager() {
    dropAsync();
}

std::unique_ptr<Scene> SceneManager::build(const SceneDoc& doc) {
    auto scene = std::make_unique<Scene>(engine_, doc.name);
    loader_.build(*scene, doc);
    return scene;
}

void SceneManager::start(std::unique_ptr<Scene> scene, const char* mode) {
    // The old scene goes before the new one wakes: only stored settings (and the global time scale)
    // survive.
    current_.reset();
    current_ = std::move(scene);
    current_->activate();
    engine_.trace().event("scene").str("name", current_->name()).str("phase", "start").str("mode", mode);
}

// Abandons the background load: its worker is done and its built scene gone, whoever holds it.
void SceneManager::dropAsync() {
    if (!async_) return;
    if (async_->future_.valid()) async_->future_.wait();
    async_->scene_.reset();
    async_.reset();
}

void SceneManager::unload() {
    dropAsync();
    current_.reset();
}

void SceneManager::adopt(std::unique_ptr<Scene> scene) {
    start(std::move(scene), "adopt");
}

void SceneManager::loadNow(std::string_view name) {
    loader_.sceneFile(name);
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "immediate");
    start(build(loader_.read(name)), "immediate");
}

void SceneManager::loadNow(const SceneDoc& doc) {
    engine_.trace().event("scene").str("name", doc.name).str("phase", "load").str("mode", "immediate");
    start(build(doc), "immediate");
}

void SceneManager::loadScene(std::string_view name) {
    loader_.sceneFile(name);
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "immediate");
    pendingImmediate_ = name;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    loader_.sceneFile(name);
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "background");
    dropAsync();
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = name;
    op->requestFrame_ = engine_.time().frameCount();
    std::string n(name);
    op->future_ =
        std::async(std::launch::async, [this, n] { return std::make_unique<SceneDoc>(loader_.read(n)); });
    async_ = op;
    return op;
}

void SceneManager::beginFrame() {
    if (!async_ || async_->scene_) return;
    int64_t frames = engine_.time().frameCount() - async_->requestFrame_;
    if (frames < kBackgroundFrames) {
        async_->progress_ = 0.9f * static_cast<float>(frames) / static_cast<float>(kBackgroundFrames);
        return;
    }
    // Taken out first: a bad file throws here, once, and the load is over.
    std::shared_ptr<AsyncSceneLoad> op = std::move(async_);
    op->scene_ = build(*op->future_.get());
    op->progress_ = 0.9f;
    async_ = std::move(op);
}

void SceneManager::endFrame() {
    if (!pendingImmediate_.empty()) {
        std::string name = std::move(pendingImmediate_);
        pendingImmediate_.clear();
        // An immediate load supersedes a background one still in flight.
        dropAsync();
        start(build(loader_.read(name)), "immediate");
        return;
    }
    if (async_ && async_->scene_ && async_->allowSceneActivation) {
        auto op = std::move(async_);
        start(std::move(op->scene_), "background");
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace qb
