#pragma once
// A headless engine over a throwaway data folder, tracing into memory, with an empty scene built in
// code: create objects and components, then start() makes it the engine's scene and activates it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Probe.h"
#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "support/TraceLines.h"

namespace qb::test {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineFixture() {
        static const bool registered = [] {
            registry().add<Probe>("Probe");
            return true;
        }();
        (void)registered;
        EngineOptions o;
        o.assetsDir = dir_.path() / "assets";
        o.dataDir = dir_.path() / "data";
        o.seed = 1;
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        building_ = std::make_unique<Scene>(*engine_, "Test");
        Probe::journal().clear();
    }

    Engine& engine() { return *engine_; }
    // The scene being built until start(), the engine's scene after.
    Scene& scene() { return building_ ? *building_ : *engine_->scene(); }
    SceneObject& object(std::string name, SceneObject* parent = nullptr) {
        return scene().createObject(std::move(name), parent);
    }
    Probe& probe(std::string name, SceneObject* parent = nullptr) {
        return object(std::move(name), parent).addComponent<Probe>();
    }
    void start() { engine_->scenes().adopt(std::move(building_)); }
    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine_->frame(dt);
    }

    std::vector<std::string>& journal() { return Probe::journal(); }
    // The journal's entries that end in one of these callbacks, in order.
    std::vector<std::string> journalOf(std::initializer_list<std::string_view> callbacks) const {
        std::vector<std::string> out;
        for (const std::string& e : Probe::journal())
            for (std::string_view c : callbacks)
                if (e.size() > c.size() && e.compare(e.size() - c.size(), c.size(), c) == 0 &&
                    e[e.size() - c.size() - 1] == '.')
                    out.push_back(e);
        return out;
    }

    // The trace's events of that name, parsed.
    std::vector<nlohmann::json> traced(std::string_view ev) const { return traceLines(engine_->trace(), ev); }

private:
    TempDir dir_;  // outlives the engine, which keeps files open in it
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Scene> building_;
};

}  // namespace qb::test
