/*
 * Checks how player settings are read from stored preferences, corrected, changed and written
 * back. Every test pairs a PlayerSettings with a Prefs on a temporary directory, so a restart is
 * imitated by building a new pair on the same directory. Complaints about bad stored values go to
 * a log that feeds an in-memory trace, and the tests count its lines to prove that each bad value
 * is reported exactly once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Trace.h"

namespace qb {
namespace {

using Id = PlayerSettings::Id;
using Device = PlayerSettings::Device;

class PlayerSettingsTest : public testing::Test {
protected:
    PlayerSettingsTest() {
        trace_.openMemory();
        log_.setQuiet(true);
    }
    // The trace's log lines so far, one a line.
    int logLines() const {
        int n = 0;
        // Each search resumes one character after the last match, so no entry is counted twice,
        // and it ends when find() returns npos.
        for (size_t at = trace_.memory().find("\"ev\":\"log\""); at != std::string::npos;
             at = trace_.memory().find("\"ev\":\"log\"", at + 1))
            ++n;
        return n;
    }
    // Writes one value through a Prefs of its own and saves it, so that a Prefs opened later on
    // the directory finds it stored.
    void store(const std::filesystem::path& dir, const std::string& key, int value) {
        Prefs prefs(dir, log_, nullptr);
        prefs.setInt(key, value);
        prefs.save();
    }

    test::TempDir dir_;
    Trace trace_;
    // Takes the address of the trace, so it must be declared after it: members are destroyed in
    // reverse order, and the trace outlives the log.
    Log log_{&trace_};
};

TEST_F(PlayerSettingsTest, KeysStayApartFromTheProgressKeys) {
    const char* progress[] = {"LevelToLoad", "unlocklevel", "PlayerCash", "RateUS", "Rated", "loginreward"};
    for (const PlayerSettings::Spec& s : PlayerSettings::specs()) {
        // rfind() with position 0 can only match at the start, so this asks whether the key begins
        // with the prefix.
        EXPECT_EQ(PlayerSettings::key(s).rfind("settings.", 0), 0u) << s.name;
        for (const char* p : progress) EXPECT_NE(PlayerSettings::key(s), p);
    }
    EXPECT_EQ(PlayerSettings::bindingKey(Device::Keyboard, "jump"), "settings.key.jump");
    EXPECT_EQ(PlayerSettings::bindingKey(Device::Gamepad, "jump"), "settings.pad.jump");
}

TEST_F(PlayerSettingsTest, AStoredValueOutOfRangeFallsBackToItsDefaultInOneLogLine) {
    struct Case {
        const char* key;
        int stored;
        Id id;
        int expected;
    };
    const Case cases[] = {
        {"settings.masterVolume", 101, Id::MasterVolume, 100},
        {"settings.musicVolume", -1, Id::MusicVolume, 100},
        {"settings.effectsVolume", INT_MIN, Id::EffectsVolume, 100},
        {"settings.fullscreen", 2, Id::Fullscreen, 0},
        {"settings.vsync", -5, Id::Vsync, 1},
        {"settings.frameCap", 45, Id::FrameCap, 60},   // in range, not a choice
        {"settings.frameCap", 500, Id::FrameCap, 60},  // out of range
        {"settings.aimSensitivity", 24, Id::AimSensitivity, 100},
        {"settings.aimSensitivity", INT_MAX, Id::AimSensitivity, 100},
        {"settings.pauseOnFocusLoss", 7, Id::PauseOnFocusLoss, 1},
        // In range: kept, no line.
        {"settings.masterVolume", 0, Id::MasterVolume, 0},
        {"settings.frameCap", 0, Id::FrameCap, 0},
        {"settings.aimSensitivity", 300, Id::AimSensitivity, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // A new directory for each row, so that no value stored by an earlier row is read.
        test::TempDir fresh;
        store(fresh.path(), c.key, c.stored);
        Prefs prefs(fresh.path(), log_, nullptr);
        // Counted before the settings are constructed, so that a complaint made during
        // construction is included.
        const int before = logLines();
        PlayerSettings settings(prefs, log_);
        EXPECT_EQ(settings.value(c.id), c.expected);
        // Equal stored and expected values mark the rows that are valid and must produce no line.
        EXPECT_EQ(logLines() - before, c.stored == c.expected ? 0 : 1);
        if (c.stored != c.expected) {
            EXPECT_NE(trace_.memory().find(c.key), std::string::npos);
        }
    }
    // One above the highest code allowed. Such a binding counts as unbound.
    store(dir_.path(), "settings.key.jump", PlayerSettings::kMaxCode + 1);
    Prefs prefs(dir_.path(), log_, nullptr);
    PlayerSettings settings(prefs, log_);
    // Counted after construction this time: the complaint about a binding comes when it is asked
    // for.
    const int before = logLines();
    EXPECT_EQ(settings.binding(Device::Keyboard, "jump"), PlayerSettings::kUnbound);
    EXPECT_EQ(logLines() - before, 1);
}

TEST_F(PlayerSettingsTest, StepsFlipSwitchesStopRangesAtTheirEndsAndWalkChoicesRound) {
    Prefs prefs(dir_.path(), log_, nullptr);
    PlayerSettings settings(prefs, log_);
    // A switch flips in either direction: a step of -1 turns it on from 0, and the step of 1 below
    // turns it off again.
    settings.step(Id::Fullscreen, -1);
    EXPECT_TRUE(settings.on(Id::Fullscreen));
    settings.step(Id::Fullscreen, 1);
    EXPECT_FALSE(settings.on(Id::Fullscreen));
    settings.step(Id::MasterVolume, 1);
    EXPECT_EQ(settings.value(Id::MasterVolume), 100);
    // More than enough steps to come down from 100, so the last ones must be held at 0.
    for (int i = 0; i < 12; ++i) settings.step(Id::MasterVolume, -1);
    EXPECT_EQ(settings.value(Id::MasterVolume), 0);
    // Starting from the default of 60, the choices run 120, 0, 30, 60 and then round again, so 0
    // follows the largest.
    const int caps[] = {120, 0, 30, 60, 120};
    for (int cap : caps) {
        settings.step(Id::FrameCap, 1);
        EXPECT_EQ(settings.value(Id::FrameCap), cap);
    }
    settings.step(Id::FrameCap, -1);
    EXPECT_EQ(settings.value(Id::FrameCap), 60);
    // A set between choices takes the nearest.
    settings.set(Id::FrameCap, 100);
    EXPECT_EQ(settings.value(Id::FrameCap), 120);
}

TEST_F(PlayerSettingsTest, ChangesAreStoredAtOnceAndReadBackAfterARestart) {
    {
        // The inner block destroys this pair before the second one opens the same directory.
        // Nothing here calls save(), so storing is left entirely to the classes under test.
        Prefs prefs(dir_.path(), log_, nullptr);
        PlayerSettings settings(prefs, log_);
        int heard = 0;
        settings.onChanged = [&] { ++heard; };
        EXPECT_TRUE(settings.set(Id::AimSensitivity, 150));
        EXPECT_FALSE(settings.set(Id::AimSensitivity, 150));
        settings.set(Id::InvertY, 1);
        settings.set(Id::MusicVolume, 40);
        settings.setBinding(Device::Gamepad, "fire", 3);
        settings.setBinding(Device::Keyboard, "jump", PlayerSettings::kUnbound);
        // Six calls but five notifications: setting 150 a second time changes nothing, returns
        // false and is not announced.
        EXPECT_EQ(heard, 5);
        EXPECT_FLOAT_EQ(settings.aimX(), 1.5f);
        // Sensitivity 150 is a factor of 1.5, and InvertY turns the sign of the vertical axis
        // only. The two sign functions return the direction without the factor.
        EXPECT_FLOAT_EQ(settings.aimY(), -1.5f);
        EXPECT_FLOAT_EQ(settings.signX(), 1.0f);
        EXPECT_FLOAT_EQ(settings.signY(), -1.0f);
    }
    Prefs prefs(dir_.path(), log_, nullptr);
    PlayerSettings settings(prefs, log_);
    EXPECT_EQ(settings.value(Id::AimSensitivity), 150);
    EXPECT_TRUE(settings.on(Id::InvertY));
    EXPECT_FLOAT_EQ(settings.musicGain(), 0.4f);
    EXPECT_EQ(settings.binding(Device::Gamepad, "fire"), 3);
    // Deliberately unbound is a stored choice and counts as a binding, unlike "fire" on the
    // keyboard below, which was never set.
    EXPECT_TRUE(settings.hasBinding(Device::Keyboard, "jump"));
    EXPECT_EQ(settings.binding(Device::Keyboard, "jump"), PlayerSettings::kUnbound);
    EXPECT_FALSE(settings.hasBinding(Device::Keyboard, "fire"));
}

TEST_F(PlayerSettingsTest, FocusMutingSilencesTheMasterOnlyWhileItLasts) {
    Prefs prefs(dir_.path(), log_, nullptr);
    PlayerSettings settings(prefs, log_);
    settings.set(Id::MasterVolume, 70);
    settings.setFocusMuted(true);
    // Muting acts on the gain alone. The setting keeps its 70, so unmuting brings back 70 / 100 =
    // 0.7 with nothing to restore.
    EXPECT_EQ(settings.masterGain(), 0.0f);
    EXPECT_EQ(settings.value(Id::MasterVolume), 70);
    settings.setFocusMuted(false);
    EXPECT_FLOAT_EQ(settings.masterGain(), 0.7f);
}

}  // namespace
}  // namespace qb
