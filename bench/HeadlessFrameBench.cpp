#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace {

using qb::bench::BenchGame;

// One engine frame (1/60 s) of the Gameplay scene with the last level set up, as the headless front
// runs it (no trace file, quiet log). allocs_600_frames counts operator new over 600 steady frames.
void BM_HeadlessFrame(benchmark::State& state) {
    BenchGame game({{"LevelToLoad", 9}});
    game.engine().scenes().loadNow("Gameplay");
    // Past scene start and the camera's first easing.
    game.frames(120);
    const long long before = qb::bench::allocations();
    game.frames(600);
    state.counters["allocs_600_frames"] = static_cast<double>(qb::bench::allocations() - before);
    for (auto _ : state) game.frames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame);

constexpr int kWaveFrames = 1200;

// One frame of the last level in a full fight: both of its portals opened, so its twelve drones
// chase and shoot the wolf, with the HUD, indicators and radar running. The wolf opens the first
// portal on foot; the second, which the level shows only once the first wave is down, is shown
// early, and the wolf opens it as well. Measured over a fixed 20 s of the fight, 5 s after the
// second wave came, while the wolf still lives; allocs counts operator new over those frames.
void BM_HeadlessWaveFrame(benchmark::State& state) {
    BenchGame game({{"LevelToLoad", 9}});
    game.engine().scenes().loadNow("Gameplay");
    game.play(R"({"at": 0.5, "do": "call", "target": "LevelManager", "op": "HitOkay", "args": []}
{"at": 1.0, "do": "place", "obj": "wolf", "at_obj": "level10EnmiesOpenPortal1"})");
    game.frames(70);
    qb::Scene& scene = *game.engine().scene();
    qb::SceneObject* second = scene.find("level10EnmiesOpenPortal2");
    if (!second) {
        state.SkipWithError("the last level has no level10EnmiesOpenPortal2");
        return;
    }
    second->setActive(true);
    game.play(R"({"at": 1.2, "do": "place", "obj": "wolf", "at_obj": "level10EnmiesOpenPortal2"})");
    game.frames(300);
    state.counters["drones"] = static_cast<double>(scene.findAllNamed("BumbleBee").size());
    const long long before = qb::bench::allocations();
    for (auto _ : state) game.frames(1);
    state.counters["allocs"] = static_cast<double>(qb::bench::allocations() - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessWaveFrame)->Iterations(kWaveFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
