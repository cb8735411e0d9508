#pragma once
// An engine over a throwaway folder (assets/sounds/ for clip files, data/ for settings), tracing into
// memory, with a scene built in code. Clips made from sample vectors stand in where rendering is not
// what the test is about.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "../TempDir.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/SoundClip.h"
#include "support/TraceLines.h"

namespace qb::test {

class AudioFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    AudioFixture() {
        registerAllTypes();
        EngineOptions o;
        o.assetsDir = dir_.path() / "assets";
        o.dataDir = dir_.path() / "data";
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        scene_ = std::make_unique<Scene>(*engine_, "Test");
    }

    Engine& engine() { return *engine_; }
    Scene& scene() { return *scene_; }
    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine_->frame(dt);
    }
    void writeAsset(const std::string& relative, std::string_view text) {
        dir_.write("assets/" + relative, text);
    }
    std::filesystem::path assetsDir() const { return dir_.path() / "assets"; }

    // A clip of constant level: easy to tell apart in a mix.
    static std::unique_ptr<SoundClip> level(const std::string& name, float value, int frames,
                                            int rate = 1000) {
        return std::make_unique<SoundClip>(name, rate,
                                           std::vector<float>(static_cast<size_t>(frames), value));
    }

    // The trace's events of that name, parsed.
    std::vector<nlohmann::json> traced(std::string_view ev) const { return traceLines(engine_->trace(), ev); }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Scene> scene_;  // after the engine: goes first
};

}  // namespace qb::test
