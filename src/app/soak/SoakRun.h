#pragma once
// A soak: the game played by seeded random input for a stretch of game time per level, in the
// headless front's fixed-step loop. Each frame's input step may move the on-screen joysticks' axes,
// press (or hold, then let go) a button that answers, close a rewarded video early, or put the wolf
// at one of the level's portal openings or completion points; so pauses, restarts, menus, level
// choices and fights all come through the game's own buttons. Now and then the autoplay bot plays a
// stretch of the level instead. A quit starts the game again at the
// same level over the same data folder, and so does half a minute with the game's clock standing
// still. Any `error` trace line or escaped exception is a failure.
// The same seed plays the same run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qb {

struct SoakOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // each level plays over a folder of its own below it
    std::vector<int> levels;        // 1 to 10
    // Game time (scaled) per level. Menus and pauses stop the game's clock, so a level's run time is
    // longer; it is capped at kRunTimeCap times this.
    double secondsPerLevel = 60;
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    // When set: each start's trace goes to levelN-startK.jsonl there.
    std::filesystem::path traceDir;
    // When set: the peak memory at the end may exceed the peak at half time by at most this much.
    std::optional<double> flatMemoryPercent;
};

struct SoakLevelReport {
    int level = 0;
    int64_t frames = 0;
    double runSeconds = 0;   // unscaled
    double gameSeconds = 0;  // scaled by the time scale
    int sceneChanges = 0;
    int presses = 0;
    int starts = 0;  // the first start and one for each quit or standstill
    int botStretches = 0;
    std::vector<std::string> errors;
};

class SoakRun {
public:
    static constexpr double kRunTimeCap = 20;

    explicit SoakRun(SoakOptions options);
    // Plays every level, writing one line per level and the memory figures to `out`, each failure
    // to `err`. Returns 0 when all is clean, 1 otherwise.
    int run(std::ostream& out, std::ostream& err);

    const std::vector<SoakLevelReport>& reports() const { return reports_; }
    // getrusage's peak resident size, kilobytes, at half the total game time and at the end.
    long peakKbAtHalf() const { return peakKbAtHalf_; }
    long peakKbAtEnd() const { return peakKbAtEnd_; }

private:
    void playLevel(int level, double halfAt, double& gameSoFar, SoakLevelReport& report);

    SoakOptions options_;
    std::vector<SoakLevelReport> reports_;
    long peakKbAtHalf_ = 0;
    long peakKbAtEnd_ = 0;
};

// getrusage(RUSAGE_SELF) ru_maxrss, in kilobytes.
long peakResidentKb();

}  // namespace qb
