#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "app/AllTypes.h"
#include "peer/PeerTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60;
// One lap of the ring: every trigger entered once and each reused buffer at its full size.
constexpr int kLapFrames = 1600;
constexpr int kAllocationFrames = 600;

// The PeerScene level sized in its scene file's PeerSetup before it is built, in a headless engine as
// the headless front runs it (no trace file, quiet log) over a throwaway data folder.
class PeerLevel {
public:
    PeerLevel(int buildings, int drones) {
        std::string tmpl = (fs::temp_directory_path() / "qb-peer-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
        dir_ = tmpl;
        qb::registerAllTypes();
        qb::registerPeerTypes();
        qb::EngineOptions o;
        o.assetsDir = QB_PEER_ASSETS;
        o.dataDir = dir_;
        o.quietLog = true;
        engine_ = std::make_unique<qb::Engine>(o);
        qb::SceneDoc doc = engine_->scenes().loader().read("PeerScene");
        for (auto& obj : doc.root["objects"])
            for (auto& c : obj["components"])
                if (c["type"] == "PeerSetup") {
                    c["buildings"] = buildings;
                    c["drones"] = drones;
                }
        engine_->scenes().loadNow(doc);
    }
    ~PeerLevel() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
    }

private:
    fs::path dir_;
    std::unique_ptr<qb::Engine> engine_;
};

// One engine frame (1/60 s) of the PeerScene level, the load of the Godot peer benchmark, after its
// 60 warm-up frames. Arguments: buildings, drones. allocs_600_frames counts operator new calls over
// 600 frames of another copy of the level once it has run a lap: meant to be 0.
void BM_PeerScene(benchmark::State& state) {
    const int buildings = static_cast<int>(state.range(0)), drones = static_cast<int>(state.range(1));
    {
        PeerLevel settled(buildings, drones);
        settled.run(kLapFrames);
        long long before = qb::bench::allocations();
        settled.run(kAllocationFrames);
        state.counters["allocs_600_frames"] = static_cast<double>(qb::bench::allocations() - before);
    }
    PeerLevel level(buildings, drones);
    level.run(kWarmUpFrames);
    for (auto _ : state) level.run(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeerScene)
    ->ArgNames({"buildings", "drones"})
    ->Args({150, 12})
    ->Args({150, 0})
    ->Args({600, 48})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
