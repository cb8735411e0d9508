// Every setting changed in the settings panel holds after a restart: the panel scenario's run, then
// a second run on the same data folder that finds each value in the panel and in effect (the
// mixer's gains, the window's manners, the aim, and a focus loss that mutes without pausing).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "TraceExpectations.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::ordered_json> readTrace(const fs::path& file) {
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::ordered_json::parse(line));
    return events;
}

class SettingsRestartTest : public HeadlessRunFixture {};

TEST_F(SettingsRestartTest, EverySettingChangedInThePanelHoldsAfterARestart) {
    options.assetsDir = HeadlessOptions().assetsDir;
    options.scene = "Gameplay";
    options.seconds = 3.6;
    options.scriptPath = fs::path(QB_TEST_DIR) / "scenarios/settings-panel-changes/script.jsonl";
    ASSERT_EQ(run(), 0) << err.str();

    struct Shown {
        const char* name;
        const char* value;
    };
    const Shown shown[] = {{"masterVolume", "90%"},     {"musicVolume", "80%"},   {"effectsVolume", "70%"},
                           {"fullscreen", "ON"},        {"vsync", "OFF"},         {"frameCap", "120"},
                           {"invertX", "ON"},           {"invertY", "ON"},        {"aimSensitivity", "200%"},
                           {"pauseOnFocusLoss", "OFF"}, {"muteOnFocusLoss", "ON"}};
    // In effect from the first frame, before the panel is opened: the mixer's gains, the window's
    // manners and the aim's factors.
    struct InEffect {
        const char* field;
        const char* value;
    };
    const InEffect inEffect[] = {{"masterGain", "0.9"},
                                 {"musicGain", "0.8"},
                                 {"effectsGain", "0.7"},
                                 {"fullscreen", "true"},
                                 {"swapInterval", "0"},
                                 {"frameTime", "0.008333"},
                                 {"aimX", "-2.0"},
                                 {"aimY", "-2.0"},
                                 {"pausesOnFocusLoss", "false"},
                                 {"mutesOnFocusLoss", "true"}};
    std::string fields, values;
    for (const InEffect& e : inEffect) {
        fields += std::string(fields.empty() ? "" : ", ") + "\"SettingsPanel." + e.field + "\"";
        values += std::string(values.empty() ? "" : ", ") + "\"SettingsPanel." + e.field + "\": " + e.value;
    }
    std::string text = R"({"at": 0.1, "do": "probe", "obj": "settingsPanel", "fields": [)" + fields + "]}\n" +
                       R"({"at": 0.5, "do": "press", "obj": "objectiveOkButton"}
{"at": 0.6, "do": "press", "obj": "pauseButton"}
{"at": 0.62, "do": "press", "obj": "settingsButton"}
)";
    std::string expect = R"({"ev": "probe", "obj": "settingsPanel", "fields": {)" + values + "}}\n";
    for (const Shown& s : shown) {
        text += R"({"at": 0.7, "do": "probe", "obj": ")" + std::string(s.name) +
                R"(Value", "fields": ["Text.text"]})" + "\n";
        expect += R"({"ev": "probe", "obj": ")" + std::string(s.name) +
                  R"(Value", "fields": {"Text.text": ")" + s.value + "\"}}\n";
    }
    // The same pushes of the turret's aim as before the restart turn it the same way.
    text += R"({"at": 0.74, "do": "press", "obj": "settingsCloseButton"}
{"at": 0.76, "do": "press", "obj": "pauseResumeButton"}
{"at": 0.9, "do": "focus", "value": false}
{"at": 0.92, "do": "probe", "obj": "settingsPanel", "fields": ["SettingsPanel.masterGain"]}
{"at": 0.95, "do": "focus", "value": true}
{"at": 0.97, "do": "probe", "obj": "settingsPanel", "fields": ["SettingsPanel.masterGain"]}
{"at": 1.2, "do": "call", "target": "CameraAdjustment", "op": "shiftCamera", "args": []}
{"at": 3.3, "do": "axis", "name": "Touch Horizontal", "value": 0.1}
{"at": 3.35, "do": "axis", "name": "Touch Horizontal", "value": 0}
{"at": 3.4, "do": "probe", "obj": "CameraAdjustment", "fields": ["CameraAdjustment.gun_orbitX"]}
{"at": 3.45, "do": "axis", "name": "Touch Vertical", "value": 0.1}
{"at": 3.5, "do": "axis", "name": "Touch Vertical", "value": 0}
{"at": 3.55, "do": "probe", "obj": "CameraAdjustment", "fields": ["CameraAdjustment.gun_orbitY"]}
)";
    // Losing the focus in play mutes and does not pause.
    expect += R"({"ev": "time_scale", "value": 1, "$t": [0.75, 0.8]}
{"ev": "time_scale", "value": 0, "$t": [0.8, 1.0], "$absent": true}
{"ev": "probe", "obj": "settingsPanel", "fields": {"SettingsPanel.masterGain": 0.0}}
{"ev": "probe", "obj": "settingsPanel", "fields": {"SettingsPanel.masterGain": 0.9}}
{"ev": "probe", "obj": "vehicelCam", "fields": {"CameraAdjustment.gun_orbitX": 356.841}}
{"ev": "probe", "obj": "vehicelCam", "fields": {"CameraAdjustment.gun_orbitY": 22.0}}
{"ev": "prefs_set", "$from_start": true, "$absent": true}
)";
    script(text);
    ASSERT_EQ(run(), 0) << err.str();
    for (const std::string& problem : checkExpectations(expect, readTrace(options.tracePath), err.str()))
        ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace qb::test
