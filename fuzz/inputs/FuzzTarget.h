#pragma once
// What each fuzzer feeds its bytes to, by the fuzzer's name. The fuzzers (fuzz/targets/) and the test
// that replays the inputs they kept (tests/fuzz-regressions/<name>/) call the same function, so a kept
// input fails that test exactly as it crashed the fuzzer.
//
// Each function returns normally when the input is taken or refused the way the game refuses bad
// input (a SceneError, a ScriptError, a settings file kept aside); anything else is a fault and
// escapes as an exception, a sanitizer report or a crash.
#include <span>
#include <string_view>

namespace qb::fuzz {

struct FuzzTarget {
    const char* name;
    void (*run)(std::string_view bytes);
};

// A scene bundle (SceneBundle.h) loaded as the game loads a scene (read, built, activated) and run for
// a few frames.
void loadSceneBundle(std::string_view bytes);
// A headless script, read and checked in full.
void readScript(std::string_view bytes);
// The stored-settings file holding these bytes: opened, every key read and written back changed, one
// key added, saved and reopened; without an error from the store every write must read back.
void openSettingsFile(std::string_view bytes);
// The assets folder's settings.json (addresses and scene names) holding these bytes, read and each of
// the game's entries looked up.
void readAssetsSettings(std::string_view bytes);

std::span<const FuzzTarget> fuzzTargets();

}  // namespace qb::fuzz
