#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/window/portable/InputBindings.h"

namespace qb::test {
namespace {

using Device = InputBindings::Device;
using Stick = InputBindings::Stick;

int key(const char* name) {
    const int b = InputBindings::find(Device::Keyboard, name);
    EXPECT_GE(b, 0) << "no binding for the key " << name;
    return b;
}

TEST(InputBindings, KeysDriveTheAxesTheGameReads) {
    struct Step {
        const char* key;
        bool down;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        float horizontal, vertical, h1, v1;
    } cases[] = {
        {"W walks forward", {{"W", true}}, 0, 1, 0, 0},
        {"the arrow does the same", {{"Up", true}}, 0, 1, 0, 0},
        {"S and Down back", {{"S", true}, {"Down", true}}, 0, -1, 0, 0},
        {"two keys one way count once", {{"W", true}, {"Up", true}}, 0, 1, 0, 0},
        {"letting go of one of them keeps the way held",
         {{"W", true}, {"Up", true}, {"W", false}},
         0,
         1,
         0,
         0},
        {"opposite ways cancel", {{"A", true}, {"D", true}}, 0, 0, 0, 0},
        {"left and right arrows steer", {{"Left", true}}, -1, 0, 0, 0},
        {"a repeated down is still one key", {{"D", true}, {"D", true}, {"D", false}}, 0, 0, 0, 0},
        {"an up without a down changes nothing", {{"A", false}}, 0, 0, 0, 0},
        {"I and K climb and sink", {{"I", true}, {"K", true}, {"I", false}}, 0, 0, 0, -1},
        {"J and L turn the helicopter", {{"L", true}}, 0, 0, 1, 0},
        {"both sticks' keys at once", {{"W", true}, {"J", true}, {"D", true}}, 1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        Input input;
        InputBindings bindings(input);
        for (const Step& s : c.steps) bindings.setHeld(key(s.key), s.down);
        EXPECT_EQ(input.axis("Horizontal"), c.horizontal) << c.what;
        EXPECT_EQ(input.axis("Vertical"), c.vertical) << c.what;
        EXPECT_EQ(input.axis("H1"), c.h1) << c.what;
        EXPECT_EQ(input.axis("V1"), c.v1) << c.what;
    }
}

TEST(InputBindings, KeysAndButtons) {
    Input input;
    InputBindings bindings(input);
    const Input::Id jump = input.keyId("Jump");
    EXPECT_EQ(bindings.setHeld(key("Space"), true), nullptr);
    EXPECT_TRUE(input.key(jump));
    EXPECT_TRUE(input.keyDown(jump));
    bindings.setHeld(key("Space"), false);
    EXPECT_FALSE(input.key(jump));

    // Escape and the pad's start press the pause button, on the way down only.
    EXPECT_STREQ(bindings.setHeld(key("Escape"), true), "pauseButton");
    EXPECT_EQ(bindings.setHeld(key("Escape"), true), nullptr);
    EXPECT_EQ(bindings.setHeld(key("Escape"), false), nullptr);
    EXPECT_STREQ(bindings.setHeld(InputBindings::find(Device::Gamepad, "start"), true), "pauseButton");
    // Out of range (a key SDL knows but the table does not) is ignored.
    EXPECT_EQ(bindings.setHeld(-1, true), nullptr);
    EXPECT_EQ(bindings.setHeld(10000, true), nullptr);
}

TEST(InputBindings, SticksAddToKeysWithinTheRange) {
    Input input;
    InputBindings bindings(input);
    bindings.setStick(Stick::LeftX, 0.575f);  // 0.5 past the dead zone
    EXPECT_NEAR(input.axis("Horizontal"), 0.5f, 1e-5f);
    bindings.setHeld(key("D"), true);
    EXPECT_EQ(input.axis("Horizontal"), 1);
    bindings.setHeld(key("A"), true);  // the keys cancel: the stick alone
    EXPECT_NEAR(input.axis("Horizontal"), 0.5f, 1e-5f);
    bindings.setStick(Stick::RightY, -1);
    EXPECT_EQ(input.axis("V1"), -1);
    bindings.setStick(Stick::LeftY, 0.1f);
    EXPECT_EQ(input.axis("Vertical"), 0);
    // The dpad drives the same axes as the keys.
    bindings.setHeld(InputBindings::find(Device::Gamepad, "dpup"), true);
    EXPECT_EQ(input.axis("Vertical"), 1);

    bindings.releaseAll();
    for (const char* axis : {"Horizontal", "Vertical", "H1", "V1"}) EXPECT_EQ(input.axis(axis), 0) << axis;
}

TEST(InputBindings, DeadZone) {
    const float dz = InputBindings::kDeadZone;
    struct Case {
        float raw, value;
    } cases[] = {
        {0, 0},   {dz, 0},   {-dz, 0}, {dz + (1 - dz) / 2, 0.5f}, {-(dz + (1 - dz) / 2), -0.5f}, {1, 1},
        {-1, -1}, {1.5f, 1}, {-3, -1}};
    for (const Case& c : cases) EXPECT_NEAR(InputBindings::deadZone(c.raw), c.value, 1e-6f) << c.raw;
}

// The recorder hears each real change once, and the engine's axis is left alone otherwise, so an
// on-screen joystick writing the same axis between key events keeps its value.
TEST(InputBindings, WritesAnAxisOnlyWhenItsValueChanges) {
    Input input;
    InputBindings bindings(input);
    std::vector<std::pair<std::string, float>> heard;
    bindings.onAxisChanged = [&](const std::string& axis, float value) { heard.emplace_back(axis, value); };
    bindings.setHeld(key("W"), true);
    bindings.setHeld(key("Up"), true);
    input.setAxis("Vertical", 0.3f);  // the on-screen stick
    bindings.setHeld(key("W"), false);
    EXPECT_EQ(input.axis("Vertical"), 0.3f);
    bindings.setHeld(key("Up"), false);
    EXPECT_EQ(input.axis("Vertical"), 0);
    bindings.setStick(Stick::LeftX, 0.05f);  // inside the dead zone: no change
    const std::vector<std::pair<std::string, float>> expected{{"Vertical", 1}, {"Vertical", 0}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace qb::test
