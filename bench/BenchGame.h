#pragma once
// The game as the headless front runs it (no trace file, quiet log) over a throwaway data folder,
// with stored settings written before the engine starts and a script fed to its input step.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/headless/ScriptPlayer.h"
#include "platform/engine/Engine.h"

namespace qb::bench {

class BenchGame {
public:
    explicit BenchGame(std::initializer_list<std::pair<const char*, int>> prefs = {});
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Engine& engine() { return *engine_; }
    // Script lines (JSON Lines, as the headless front reads them) played from now on.
    void play(std::string_view lines);
    void frames(int n);
    // Frames until the current scene is replaced; false if that takes longer than `limit` frames.
    bool framesUntilSceneChanges(int limit);

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    std::optional<ScriptPlayer> script_;
};

}  // namespace qb::bench
