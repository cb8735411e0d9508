// A headless run's key, pad and axis commands through the window's bindings: a recorded session's
// axis lines and keys combine as the window's keys and sticks did.
#include <gtest/gtest.h>

#include <string>

#include "../game/GameplayRun.h"
#include "app/headless/HeadlessControls.h"
#include "app/headless/ScriptPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerSettings.h"

namespace qb::test {
namespace {

TEST(HeadlessControls, ScriptedAxesCombineWithTheKeysAsTheWindowsSticksDo) {
    GameplayRun run(0);
    HeadlessControls controls(run.engine());
    run.run(1);
    Input& input = run.engine().input();
    // Each line as a recording writes it, and the value the axis must hold after it.
    const struct {
        const char* line;
        bool taken;
        float vertical;
    } steps[] = {
        {R"({"frame": 0, "do": "axis", "name": "Vertical", "value": 0.5})", true, 0.5f},  // a stick
        {R"({"frame": 0, "do": "axis", "name": "Vertical", "value": 1})", true,
         1},  // W, as the window made it
        {R"({"frame": 0, "do": "key", "name": "w", "action": "down"})", true, 1},
        {R"({"frame": 0, "do": "axis", "name": "Vertical", "value": 0.5})", true,
         1},  // W let go, the stick held
        {R"({"frame": 0, "do": "key", "name": "w", "action": "up"})", true, 0.5f},
        {R"({"frame": 0, "do": "key", "name": "s", "action": "down"})", true, -1},
        {R"({"frame": 0, "do": "key", "name": "s", "action": "up"})", true, 0.5f},
        {R"({"frame": 0, "do": "axis", "name": "Vertical", "value": 0})", true, 0},
        // Axes the keys do not drive, and virtual keys no key is named after, are the command's own.
        {R"({"frame": 0, "do": "axis", "name": "Mouse X", "value": 3})", false, 0},
        {R"({"frame": 0, "do": "key", "name": "Jump", "action": "down"})", false, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        const ScriptPlayer script = ScriptPlayer::fromText(s.line, "steps");
        EXPECT_EQ(controls.take(script.commands()[0]), s.taken);
        EXPECT_EQ(input.axis("Vertical"), s.vertical);
    }
    EXPECT_FALSE(input.key(input.keyId("w")));
}

TEST(HeadlessControls, AKeyHeldThroughAChangeOfAnotherSettingStaysHeld) {
    GameplayRun run(0);
    HeadlessControls controls(run.engine());
    run.run(1);
    const ScriptPlayer script =
        ScriptPlayer::fromText(R"({"frame": 0, "do": "key", "name": "w", "action": "down"})", "steps");
    ASSERT_TRUE(controls.take(script.commands()[0]));
    PlayerSettings& settings = run.engine().playerSettings();
    settings.step(PlayerSettings::Id::MasterVolume, -1);
    controls.update();
    EXPECT_EQ(run.engine().input().axis("Vertical"), 1);
    // A rebinding lets go of what was held: its keys may be others' now.
    settings.setBinding(PlayerSettings::Device::Keyboard, "jump", 10);
    controls.update();
    EXPECT_EQ(run.engine().input().axis("Vertical"), 0);
}

}  // namespace
}  // namespace qb::test
