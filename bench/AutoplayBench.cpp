#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "app/AllTypes.h"
#include "app/headless/autoplay/Autoplay.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// The autoplay bot plays the last level from the objective panel to the mission-complete panel, one
// level per iteration, at 1/60 s a frame. bot_frames counts the frames the bot stepped,
// bot_frames_allocating those in which its step made an operator new, bot_allocs all of them: the
// objectives opening and reached (plans, lines), and the game answering its taps at once (a
// missile fired is a new object). Its other frames make none.
void BM_AutoplayLevel(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "qb-autoplay-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path dir = tmpl;
    qb::registerAllTypes();
    long long frames = 0, allocating = 0, allocs = 0;
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        qb::EngineOptions o;
        o.assetsDir = QB_DEFAULT_ASSETS;
        o.dataDir = dir / "data";
        o.quietLog = true;
        o.seed = 10;
        auto engine = std::make_unique<qb::Engine>(o);
        engine->prefs().setInt("LevelToLoad", 9);
        engine->scenes().loadNow("Gameplay");
        std::ostringstream out;
        qb::Autoplay bot(*engine, out);
        frames = allocating = allocs = 0;
        engine->onInput = [&] {
            const long long before = qb::bench::allocations();
            bot.step();
            const long long made = qb::bench::allocations() - before;
            ++frames;
            allocating += made > 0;
            allocs += made;
        };
        while (!engine->quitRequested() && engine->time().unscaledTime() < 900) engine->frame(1.0f / 60.0f);
        if (!bot.completed())
            state.SkipWithError(("the bot did not complete the level: " + out.str()).c_str());
    }
    state.counters["bot_frames"] = static_cast<double>(frames);
    state.counters["bot_frames_allocating"] = static_cast<double>(allocating);
    state.counters["bot_allocs"] = static_cast<double>(allocs);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond);

}  // namespace
