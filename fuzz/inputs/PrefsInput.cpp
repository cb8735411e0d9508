#include <climits>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "fuzz/inputs/FuzzTarget.h"
#include "fuzz/inputs/ScratchDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Trace.h"

namespace qb::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWrittenKey = "fuzz.written";
constexpr int kWrittenValue = 271828;

// The settings file's name is the store's own: ask an empty store once.
const fs::path& settingsFileName() {
    static const fs::path name = [] {
        ScratchDir empty("prefs-name");
        Log log;
        log.setQuiet(true);
        return Prefs(empty.path(), log, nullptr).file().filename();
    }();
    return name;
}

[[noreturn]] void lost(const std::string& what) {
    throw std::logic_error("stored settings lost " + what);
}

}  // namespace

void openSettingsFile(std::string_view bytes) {
    static const ScratchDir dir("prefs");
    dir.clear();
    dir.write(settingsFileName(), bytes);

    // Errors are the store saying it could not keep something; with none, nothing may be lost.
    int errors = 0;
    Trace trace;
    trace.setObserver([&](std::string_view line) {
        if (line.find("\"ev\":\"error\"") != std::string_view::npos) ++errors;
    });
    Log log(&trace);
    log.setQuiet(true);

    // Every key read is written back changed, so each row the file held goes through a save too.
    std::map<std::string, int, std::less<>> expected;
    {
        Prefs prefs(dir.path(), log, &trace);
        // The player's settings read their keys with the ranges checked: whatever the file holds,
        // each ends inside its range.
        const PlayerSettings player(prefs, log);
        for (const PlayerSettings::Spec& spec : PlayerSettings::specs())
            if (player.value(spec.id) < spec.min || player.value(spec.id) > spec.max)
                throw std::logic_error("player setting \"" + PlayerSettings::key(spec) + "\" out of range");
        if (const int code = player.binding(PlayerSettings::Device::Keyboard, "jump");
            code < PlayerSettings::kUnbound || code > PlayerSettings::kMaxCode)
            throw std::logic_error("a rebound key out of range");
        for (const auto& [key, value] : prefs.all()) {
            if (!prefs.hasKey(key) || prefs.getInt(key) != value) lost("\"" + key + "\" on reading");
            expected[key] = value == INT_MAX ? value - 1 : value + 1;
        }
        expected[kWrittenKey] = kWrittenValue;
        for (const auto& [key, value] : expected) prefs.setInt(key, value);
        prefs.save();
    }
    if (errors > 0) return;
    Prefs again(dir.path(), log, &trace);
    for (const auto& [key, value] : expected)
        if (!again.hasKey(key) || again.getInt(key) != value) lost("\"" + key + "\" after a save");
}

}  // namespace qb::fuzz
