#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace {

namespace fs = std::filesystem;

// The cost the game pays at a save point: one changed key committed durably (WAL, synchronous=FULL).
void BM_PrefsSave(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "qb-prefs-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path dir = tmpl;
    {
        qb::Log log;
        log.setQuiet(true);
        qb::Prefs prefs(dir, log, nullptr);
        int value = 0;
        for (auto _ : state) {
            prefs.setInt("PlayerCash", ++value);
            prefs.save();
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// Wall time: the cost is the fsync, which CPU time does not see.
BENCHMARK(BM_PrefsSave)->UseRealTime();

}  // namespace
