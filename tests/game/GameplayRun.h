#pragma once
// The real Gameplay scene in a headless engine over a throwaway data folder, tracing into memory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AllTypes.h"
#include "game/level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "support/TraceLines.h"

namespace qb::test {

class GameplayRun {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Stores "LevelToLoad" (unless empty), runs beforeLoad, then loads the scene; no frame has run.
    explicit GameplayRun(std::optional<int> levelToLoad,
                         const std::function<void(Engine&)>& beforeLoad = {}) {
        registerAllTypes();
        std::string dir = (std::filesystem::temp_directory_path() / "qb-gameplay-XXXXXX").string();
        if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = dir;
        EngineOptions o;
        o.assetsDir = QB_TEST_DIR "/../assets";
        o.dataDir = dir_ / "data";
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        if (levelToLoad) engine_->prefs().setInt("LevelToLoad", *levelToLoad);
        if (beforeLoad) beforeLoad(*engine_);
        engine_->scenes().loadNow("Gameplay");
    }
    ~GameplayRun() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameplayRun(const GameplayRun&) = delete;
    GameplayRun& operator=(const GameplayRun&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return *engine_->scene(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
    }

    LevelManager& levelManager() {
        auto* lm = scene().findObjectOfType<LevelManager>();
        if (!lm) throw std::runtime_error("the Gameplay scene has no active LevelManager");
        return *lm;
    }
    // An object by path or unique name; throws when absent so a test fails with the name.
    SceneObject& object(std::string_view path) {
        SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no object \"" + std::string(path) + "\" in the Gameplay scene");
        return *o;
    }

    // Every trace line, parsed, in order.
    std::vector<nlohmann::json> trace() const { return traceLines(engine_->trace()); }
    // The trace lines whose keys include every key of `match` with the same value.
    std::vector<nlohmann::json> traced(const nlohmann::json& match) const {
        std::vector<nlohmann::json> out;
        for (nlohmann::json& line : trace())
            if (matches(line, match)) out.push_back(std::move(line));
        return out;
    }
    // Position of the first such line in the trace, or -1.
    long firstIndex(const nlohmann::json& match) const {
        std::vector<nlohmann::json> all = trace();
        for (size_t i = 0; i < all.size(); ++i)
            if (matches(all[i], match)) return static_cast<long>(i);
        return -1;
    }

private:
    static bool matches(const nlohmann::json& line, const nlohmann::json& match) {
        for (auto it = match.begin(); it != match.end(); ++it)
            if (!line.contains(it.key()) || line[it.key()] != it.value()) return false;
        return true;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qb::test
