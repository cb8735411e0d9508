// quillborn-soak: the game played by seeded random input, level by level, headless (see SoakRun.h).
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/soak/SoakRun.h"

namespace fs = std::filesystem;

// Gathers the options of a soak run, plays it once and returns the run's own code as the exit
// code. The folders and the level range land in locals first and are carried into the SoakOptions
// after parsing, so an option left out keeps the default there. The temporary data folder is made
// after the checks that return 2, so a refused command line leaves none behind.
int main(int argc, char** argv) {
    qb::SoakOptions o;
    o.assetsDir = QB_DEFAULT_ASSETS;
    std::string dataDir, assetsDir, traceDir;
    int first = 1, last = 10;
    double flat = 0;
    CLI::App app{"Plays Quillborn headless with seeded random input, level by level.", "quillborn-soak"};
    app.add_option("--seconds", o.secondsPerLevel, "Game time per level (default 60)")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    app.add_option("--first-level", first, "First level played (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 10));
    app.add_option("--last-level", last, "Last level played (default 10)")
        ->type_name("N")
        ->check(CLI::Range(1, 10));
    app.add_option("--seed", o.seed, "Seed of the random input and the game (default 1)")->type_name("N");
    app.add_option("--dt", o.dt, "Unscaled seconds per frame (default 1/60)")
        ->type_name("S")
        ->check(CLI::Range(0.001, 0.25));
    app.add_option("--data-dir", dataDir,
                   "Folder for each level's stored settings (default: a temporary one)")
        ->type_name("DIR");
    app.add_option("--assets", assetsDir,
                   "Folder holding scenes/, templates/ and sounds/ (default: built-in)")
        ->type_name("DIR");
    app.add_option("--trace-dir", traceDir, "Folder for each start's trace, levelN-startK.jsonl")
        ->type_name("DIR");
    CLI::Option* flatOpt =
        app.add_option("--flat-memory", flat,
                       "Fail if the peak memory at the end exceeds the peak at half time by more than PCT %")
            ->type_name("PCT")
            ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);
    // Each bound passed its own 1 to 10 check, but 7 with 5 would still give an empty level list.
    if (first > last) {
        std::cerr << "quillborn-soak: --first-level " << first << " is after --last-level " << last << '\n';
        return 2;
    }
    for (int l = first; l <= last; ++l) o.levels.push_back(l);
    // Tests whether the option was given, not its value, so --flat-memory 0 is passed on too.
    if (*flatOpt) o.flatMemoryPercent = flat;
    if (!assetsDir.empty()) o.assetsDir = assetsDir;
    if (!traceDir.empty()) {
        std::error_code made;
        fs::create_directories(traceDir, made);
        o.traceDir = traceDir;
    }
    std::error_code ec;
    if (!fs::is_directory(o.assetsDir / "scenes", ec)) {
        std::cerr << "quillborn-soak: --assets: " << o.assetsDir.string() << " holds no scenes/ folder\n";
        return 2;
    }
    bool temporary = dataDir.empty();
    if (temporary) {
        // mkdtemp writes the chosen name over the six X's, so it needs a string it can modify.
        std::string tmpl = (fs::temp_directory_path() / "quillborn-soak-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::cerr << "quillborn-soak: cannot create a temporary folder\n";
            return 2;
        }
        dataDir = tmpl;
    }
    o.dataDir = dataDir;
    int code = qb::SoakRun(o).run(std::cout, std::cerr);
    // Only a folder made here is removed; one named with --data-dir stays. With ec, a failed
    // removal does not throw and the run's code is still returned.
    if (temporary) fs::remove_all(o.dataDir, ec);
    return code;
}
