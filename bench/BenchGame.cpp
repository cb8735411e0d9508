/*
 * Writes the given settings through a short-lived store, then starts an engine on the same folder,
 * so the game finds them as if an earlier run had saved them. From then on each frame reaches the
 * script through the engine's input hook.
 */
#include "BenchGame.h"

#include <stdlib.h>

#include <stdexcept>

#include "app/AllTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace qb::bench {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

BenchGame::BenchGame(std::initializer_list<std::pair<const char*, int>> prefs) {
    std::string tmpl = (fs::temp_directory_path() / "qb-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = tmpl;
    {
        Log log;
        log.setQuiet(true);
        Prefs stored(dir_, log, nullptr);
        for (auto [key, value] : prefs) stored.setInt(key, value);
        stored.save();
    }
    registerAllTypes();
    EngineOptions o;
    o.assetsDir = QB_DEFAULT_ASSETS;
    o.dataDir = dir_;
    o.quietLog = true;
    o.adsInitialised = true;
    engine_ = std::make_unique<Engine>(o);
    // The hook holds this object's address, and until play() gives it a script it does nothing.
    engine_->onInput = [this] {
        if (script_) script_->runDue(*engine_);
    };
}

BenchGame::~BenchGame() {
    // The engine goes first, while its data folder still exists; the error code keeps a failed
    // removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void BenchGame::play(std::string_view lines) {
    script_.emplace(ScriptPlayer::fromText(lines, "bench"));
}

void BenchGame::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(kFrame);
}

bool BenchGame::framesUntilSceneChanges(int limit) {
    const Scene* before = engine_->scene();
    for (int i = 0; i < limit; ++i) {
        engine_->frame(kFrame);
        if (engine_->scene() != before) return true;
    }
    return false;
}

}  // namespace qb::bench
