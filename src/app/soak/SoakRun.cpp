/*
 * Plays the requested levels in turn, keeps a report for each and turns the reports into an exit
 * code. playLevel() starts the engine over and over on the same data folder until the level has
 * had its game time or hits the run time cap. Errors reach the report from the trace, from a
 * caught exception or from the cap. The game time so far is carried across levels, because the
 * half-time memory reading belongs to the whole soak, not to one level.
 */
#include "app/soak/SoakRun.h"

#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "app/AllTypes.h"
#include "app/soak/SoakInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace qb {

namespace {

// Each level's generator is apart from the others', so a level plays the same alone or in a row.
uint64_t levelSeed(uint64_t seed, int level) {
    // Unsigned arithmetic wraps, so a large seed is fine. The factor keeps nearby seeds far apart:
    // level 2 of seed 1 does not get the value of level 1 of seed 2.
    return seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(level);
}

// Limits only what is printed for each level; the count and the exit code still take in all
// errors.
constexpr size_t kErrorsShown = 20;
// Run time with the game's clock standing still (a menu with nothing to press, a pause never lifted)
// after which the player gives up and starts the game again.
constexpr double kStuckSeconds = 30;

}  // namespace

long peakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // This is a high-water mark: memory given back does not lower it.
    return u.ru_maxrss;
}

SoakRun::SoakRun(SoakOptions options) : options_(std::move(options)) {}

int SoakRun::run(std::ostream& out, std::ostream& err) {
    registerAllTypes();
    const double total = options_.secondsPerLevel * static_cast<double>(options_.levels.size());
    double gameSoFar = 0;
    // Zero means the half-time reading has not been taken yet.
    peakKbAtHalf_ = 0;
    reports_.clear();
    for (int level : options_.levels) {
        // The reference stays good because the vector grows again only in the next round, after
        // its last use.
        SoakLevelReport& r = reports_.emplace_back();
        r.level = level;
        playLevel(level, total / 2, gameSoFar, r);
        char line[200];
        std::snprintf(line, sizeof line,
                      "level %d: %lld frames, %.1f s run time, %.1f s game time, %d scene changes, "
                      "%d presses, %d bot stretches, %d starts, %zu errors\n",
                      level, static_cast<long long>(r.frames), r.runSeconds, r.gameSeconds, r.sceneChanges,
                      r.presses, r.botStretches, r.starts, r.errors.size());
        out << line << std::flush;
    }
    peakKbAtEnd_ = peakResidentKb();
    // Levels cut short by an exception or the cap may never reach half the game time; the end
    // figure then stands in and growth comes out as 0.
    if (!peakKbAtHalf_) peakKbAtHalf_ = peakKbAtEnd_;
    out << std::flush;
    double gameSeconds = 0;
    bool clean = true;
    for (const SoakLevelReport& r : reports_) {
        gameSeconds += r.gameSeconds;
        for (size_t i = 0; i < r.errors.size() && i < kErrorsShown; ++i)
            err << "soak: level " << r.level << ": " << r.errors[i] << '\n';
        clean = clean && r.errors.empty();
    }
    // From 200000 KB at half time to 210000 KB at the end is a growth of 5 percent.
    const double growth =
        100.0 * static_cast<double>(peakKbAtEnd_ - peakKbAtHalf_) / static_cast<double>(peakKbAtHalf_);
    char line[200];
    std::snprintf(line, sizeof line,
                  "soak: %.1f s game time in all; peak memory %.1f MB at half time, %.1f MB at the end "
                  "(%+.1f%%)\n",
                  gameSeconds, peakKbAtHalf_ / 1024.0, peakKbAtEnd_ / 1024.0, growth);
    out << line;
    if (options_.flatMemoryPercent && growth > *options_.flatMemoryPercent) {
        err << "soak: memory grew " << growth << "% in the second half, more than the "
            << *options_.flatMemoryPercent << "% allowed\n";
        clean = false;
    }
    return clean ? 0 : 1;
}

void SoakRun::playLevel(int level, double halfAt, double& gameSoFar, SoakLevelReport& r) {
    const std::filesystem::path data = options_.dataDir / ("level" + std::to_string(level));
    // Made once per level, outside the loop over starts, so a restart carries on with new random
    // choices instead of repeating the first ones.
    SoakInput input(levelSeed(options_.seed, level));
    double played = 0;
    const double runCap = options_.secondsPerLevel * kRunTimeCap;
    // At 60 s per level and a cap of 20, the level ends after 1200 s of run time even if its game
    // clock has hardly moved.
    auto more = [&] { return r.gameSeconds < options_.secondsPerLevel && played < runCap; };
    while (more()) {
        {
            // Each start is at this level, whatever the menus chose since.
            Log log;
            log.setQuiet(true);
            // The enclosing block ends before the engine is made, so these prefs are saved and
            // gone when the engine starts on the same folder.
            Prefs stored(data, log, nullptr);
            // Stored counting from zero: level 1 is written as 0.
            stored.setInt("LevelToLoad", level - 1);
            stored.save();
        }
        EngineOptions eo;
        eo.assetsDir = options_.assetsDir;
        eo.dataDir = data;
        // The count is raised further down, so the first start adds 0 here while its trace file is
        // numbered 1.
        eo.seed = levelSeed(options_.seed, level) + static_cast<uint64_t>(r.starts);
        eo.quietLog = true;
        eo.adsInitialised = true;
        if (!options_.traceDir.empty())
            eo.tracePath = (options_.traceDir / ("level" + std::to_string(level) + "-start" +
                                                 std::to_string(r.starts + 1) + ".jsonl"))
                               .string();
        eo.traceObserver = [&r](std::string_view line) {
            if (line.find("\"ev\":\"error\"") != std::string_view::npos) r.errors.emplace_back(line);
        };
        ++r.starts;
        try {
            Engine engine(eo);
            engine.onInput = [&] {
                if (input.act(engine)) ++r.presses;
            };
            engine.scenes().loadNow("Gameplay");
            const Scene* scene = engine.scene();
            double still = 0;
            while (!engine.quitRequested() && still < kStuckSeconds && more()) {
                engine.frame(options_.dt);
                ++r.frames;
                played += options_.dt;
                r.gameSeconds += engine.time().deltaTime();
                // A single frame in which the game's clock moves sets this back to zero, so only
                // an unbroken standstill ends the start.
                still = engine.time().deltaTime() > 0 ? 0 : still + options_.dt;
                if (engine.scene() != scene) {
                    scene = engine.scene();
                    // Must happen before the next frame's input step, which could otherwise
                    // release a button of the scene that is gone.
                    input.forgetScene();
                    ++r.sceneChanges;
                }
                // With three levels of 60 s, half time is at 90 s, so the reading falls 30 s into
                // the second level.
                if (!peakKbAtHalf_ && gameSoFar + r.gameSeconds >= halfAt) peakKbAtHalf_ = peakResidentKb();
            }
            engine.shutdown();
            // The input outlives this engine, so it must drop the bot and the held button before
            // the next start.
            input.forgetScene();
        } catch (const std::exception& e) {
            r.errors.push_back("frame " + std::to_string(r.frames) + ": " + e.what());
            input.forgetScene();
            // A broken run would fail the same way again at once.
            break;
        }
    }
    r.runSeconds = played;
    r.botStretches = input.botStretches();
    gameSoFar += r.gameSeconds;
    // Reaching the cap is a failure in itself, so a level that mostly sat in menus does not pass
    // for want of other errors.
    if (played >= runCap)
        r.errors.push_back("the game's clock ran less than 1/" +
                           std::to_string(static_cast<int>(kRunTimeCap)) + " of the run time");
}

}  // namespace qb
