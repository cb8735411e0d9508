#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace qb {

namespace {
// A background load takes this many frames at least, so runs stay reproducible however fast the
// worker thread is.
constexpr int64_t kBackgroundFrames = 2;
}  // namespace

SceneManager::SceneManager(Engine& engine, SceneLoader& loader) : engine_(engine), loader_(loader) {}

SceneManager::~SceneManager() {
    if (async_ && async_->future_.valid()) async_->future_.wait();
}

void SceneManager::replace(const SceneDoc& doc, const char* mode) {
    // The old scene goes first: only stored settings (and the global time scale) survive.
    current_.reset();
    auto scene = std::make_unique<Scene>(engine_, doc.name);
    loader_.build(*scene, doc);
    current_ = std::move(scene);
    current_->activate();
    engine_.trace().event("scene").str("name", doc.name).str("phase", "start").str("mode", mode);
}

void SceneManager::unload() {
    if (async_ && async_->future_.valid()) async_->future_.wait();
    async_.reset();
    current_.reset();
}

void SceneManager::loadNow(std::string_view name) {
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "immediate");
    replace(loader_.read(name), "immediate");
}

void SceneManager::loadScene(std::string_view name) {
    if (!loader_.sceneExists(name)) throw SceneError("no such scene \"" + std::string(name) + "\"");
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "immediate");
    pendingImmediate_ = name;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    if (!loader_.sceneExists(name)) throw SceneError("no such scene \"" + std::string(name) + "\"");
    engine_.trace().event("scene").str("name", name).str("phase", "load").str("mode", "background");
    if (async_ && async_->future_.valid()) async_->future_.wait();
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = name;
    op->requestFrame_ = engine_.time().frameCount();
    std::string n(name);
    op->future_ = std::async(std::launch::async, [this, n] { return loader_.read(n); });
    async_ = op;
    return op;
}

void SceneManager::beginFrame() {
    if (!async_ || async_->doc_) return;
    int64_t frames = engine_.time().frameCount() - async_->requestFrame_;
    if (frames < kBackgroundFrames) {
        async_->progress_ = 0.9f * static_cast<float>(frames) / static_cast<float>(kBackgroundFrames);
        return;
    }
    async_->doc_ = std::make_unique<SceneDoc>(async_->future_.get());
    async_->progress_ = 0.9f;
}

void SceneManager::endFrame() {
    if (!pendingImmediate_.empty()) {
        std::string name = std::move(pendingImmediate_);
        pendingImmediate_.clear();
        // An immediate load supersedes a background one still in flight.
        if (async_ && async_->future_.valid()) async_->future_.wait();
        async_.reset();
        replace(loader_.read(name), "immediate");
        return;
    }
    if (async_ && async_->doc_ && async_->allowSceneActivation) {
        auto op = std::move(async_);
        replace(*op->doc_, "background");
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace qb
