#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/AllTypes.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// One engine frame (1/60 s) of the Gameplay scene with the last level set up, as the headless front
// runs it (no trace file, quiet log). allocs_600_frames counts operator new over 600 steady frames.
void BM_HeadlessFrame(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "qb-frame-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path dir = tmpl;
    {
        qb::registerAllTypes();
        qb::EngineOptions o;
        o.assetsDir = QB_DEFAULT_ASSETS;
        o.dataDir = dir;
        o.quietLog = true;
        auto engine = std::make_unique<qb::Engine>(o);
        engine->prefs().setInt("LevelToLoad", 9);
        engine->scenes().loadNow("Gameplay");
        // Past scene start and the camera's first easing.
        for (int i = 0; i < 120; ++i) engine->frame(1.0f / 60.0f);
        const long long before = qb::bench::allocations();
        for (int i = 0; i < 600; ++i) engine->frame(1.0f / 60.0f);
        state.counters["allocs_600_frames"] = static_cast<double>(qb::bench::allocations() - before);
        for (auto _ : state) engine->frame(1.0f / 60.0f);
        state.SetItemsProcessed(state.iterations());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
