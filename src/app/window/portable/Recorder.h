#pragma once
// Writes what the player does as a headless script (JSON Lines), so a session played in the window
// replays with `quillborn --headless --script FILE`: axis changes, button presses by object name and
// toggle flips, each at the unscaled time it happened; a key or pad button that a rebinding took is
// written as the key or pad command it was. Lines are flushed as they are written, so a
// session that ends in a crash still leaves its script.
//
// An axis line is written when the value moves more than kAxisStep from the last one written, or
// reaches rest (0) or an end (±1) it was not at: a wandering stick does not flood the script, and a
// released stick never stays a little off centre in the replay. Times are rounded up to the
// millisecond, never before the frame that acted. A session played at a fixed frame time (--dt)
// is written by frame instead, every axis value exact, so it replays frame for frame: setFrame()
// tells the frame each time.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class SceneObject;

class Recorder {
public:
    static constexpr float kAxisStep = 0.05f;

    // Throws std::runtime_error naming the file when it cannot be written.
    explicit Recorder(const std::filesystem::path& file);
    // Into a stream the caller keeps alive (tests).
    explicit Recorder(std::ostream& out) : out_(&out) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void axis(const std::string& name, float value, double unscaledTime);
    // A button pressed on the object of that name or path (as the script's "press" takes it).
    void press(std::string_view object, double unscaledTime);
    // A toggle flipped: the script has no toggle command, so it calls the toggle's own operation.
    void toggle(std::string_view objectPath, double unscaledTime);
    // A button that acts while held went down or was let go: the script calls its hold or release.
    void hold(std::string_view objectPath, bool down, double unscaledTime);
    // A key went down or up, by its virtual key's name.
    void key(std::string_view name, bool down, double unscaledTime);
    // A pad button or trigger went down or up, by its name ("a", "righttrigger").
    void pad(std::string_view name, bool down, double unscaledTime);
    // A command the session's own script ran, written as it ran.
    void command(const nlohmann::json& body, double unscaledTime);

    // A name that addresses the object in a script: its own name when unique, else its path.
    static std::string scriptName(const SceneObject& obj);

    // From now on lines carry this frame, not their time.
    void setFrame(int64_t frame) { frame_ = frame; }

private:
    // The line's "at" or "frame", then its body.
    nlohmann::ordered_json line(double unscaledTime) const;
    void write(const nlohmann::ordered_json& body);
    // A key or pad line: {"do": command, "name": name, "action": "down"|"up"}.
    void upOrDown(const char* command, std::string_view name, bool down, double unscaledTime);

    std::ofstream file_;
    std::ostream* out_;
    struct Written {
        std::string axis;
        float value;
    };
    std::vector<Written> axes_;
    int64_t frame_ = -1;  // -1: by time
};

}  // namespace qb
