#pragma once
// Plays a headless script: JSON Lines of timed commands, read and checked in full before the run, so
// a bad line stops the run before it starts. Commands run in the frame's input step once due, by
// unscaled time ("at", seconds since the run began) or by frame ("frame", as the trace counts them);
// commands due in the same frame run in file order. A command that cannot act at run time (no such
// object, operation or argument type) writes an `error` trace event and the run goes on; a probe of
// something that is not there throws ScriptError instead, as what it was to show cannot be checked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Engine;
struct ScriptCommand;

// A bad script: "file:line: what is wrong".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptPlayer {
public:
    struct Command {
        std::string where;  // "file:line", for messages
        bool byFrame = false;
        double at = 0;  // unscaled seconds
        int64_t frame = 0;
        nlohmann::json body;
        const ScriptCommand* command = nullptr;
    };

    // Both throw ScriptError for the first bad line; label names the script in messages.
    static ScriptPlayer fromFile(const std::filesystem::path& file);
    static ScriptPlayer fromText(std::string_view text, const std::string& label);

    // Runs every command due at the engine's current frame and unscaled time (the input step).
    void runDue(Engine& engine);
    // Sees each command as it comes due; returning true, the front has acted on it itself (the
    // window front turns keys into its own key events) and the command does not run.
    std::function<bool(const Command&)> onCommand;
    bool finished() const { return nextByTime_ == byTime_.size() && nextByFrame_ == byFrame_.size(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    ScriptPlayer() = default;

    std::vector<Command> commands_;
    // Indices into commands_, each list in due order; a cursor marks the first not yet run.
    std::vector<size_t> byTime_, byFrame_;
    size_t nextByTime_ = 0, nextByFrame_ = 0;
    std::vector<size_t> due_;  // reused each frame
};

}  // namespace qb
