#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "platform/engine/Scene.h"

namespace {

using qb::bench::BenchGame;

// Building and starting the Gameplay scene with the last level, the largest, as a load at start-up
// does (the file read, every object made, Awake, OnEnable and the first frame's Starts).
void BM_GameplayLoad(benchmark::State& state) {
    BenchGame game({{"LevelToLoad", 9}});
    for (auto _ : state) {
        game.engine().scenes().loadNow("Gameplay");
        game.frames(1);
    }
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond);

// A restart from the pause panel: the loading panel comes up, the Gameplay scene loads in the
// background held at 0.9, and replaces the running one once let through. Timed from the press to
// the first frame of the new scene, in wall time: the file is read on a worker.
void BM_SceneChangeBehindLoadingPanel(benchmark::State& state) {
    BenchGame game({{"LevelToLoad", 9}});
    game.engine().scenes().loadNow("Gameplay");
    game.frames(2);
    int frames = 0;
    for (auto _ : state) {
        const long long at = game.engine().time().frameCount() + 1;
        game.play(R"({"frame": )" + std::to_string(at) +
                  R"(, "do": "call", "target": "UiManager", "op": "OnRestart", "args": []})");
        const long long start = game.engine().time().frameCount();
        if (!game.framesUntilSceneChanges(600)) {
            state.SkipWithError("the restart did not change the scene within 600 frames");
            return;
        }
        frames = static_cast<int>(game.engine().time().frameCount() - start);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_SceneChangeBehindLoadingPanel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
