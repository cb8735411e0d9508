#pragma once
// What a headless run is asked to do: the command line's options, also filled in directly by tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qb {

struct EngineOptions;

struct HeadlessOptions {
    // False when the command line did not ask for --headless (the window front was meant).
    bool headless = true;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = QB_DEFAULT_ASSETS;
    std::string scene = "Splash";
    float dt = 1.0f / 60.0f;           // unscaled seconds per frame
    std::optional<double> seconds;     // unscaled seconds to run; none: until quit
    std::filesystem::path scriptPath;  // empty: no script
    std::string tracePath;             // empty: no trace file
    std::string ads = "fill";          // the advertising stand-in: "fill" | "no-fill" | "absent"
    std::optional<uint64_t> seed;
    bool autoplay = false;
};

// The first problem with the values, naming the option ("--dt must be ..."), or none.
std::optional<std::string> checkOptions(const HeadlessOptions& options);

// The engine as these options ask for it; the options must have passed checkOptions().
EngineOptions engineOptions(const HeadlessOptions& options);

}  // namespace qb
