#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/window/portable/InputBindings.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UiFixture.h"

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

// Keys, the pad's stick and the held on-screen joystick each give a reading; the largest in
// magnitude drives the axis, the keys' on a tie.
TEST(InputBindings, TheLargestReadingDrivesTheAxis) {
    struct Case {
        const char* what;
        const char* key;  // held, or nullptr
        float stick, onScreen, value;
    } cases[] = {
        {"the key alone", "D", 0, 0, 1},
        {"a key against the stick the other way", "D", -0.5f, 0, 1},
        {"a key and a nudged on-screen stick", "A", 0, 0.3f, -1},
        {"the pad's stick over the on-screen one", nullptr, 0.8f, -0.3f, 0.8f},
        {"the on-screen stick over the pad's", nullptr, 0.2f, -0.9f, -0.9f},
        {"a tie goes to the keys", "A", 1, 0, -1},
    };
    for (const Case& c : cases) {
        Input input;
        InputBindings bindings(input);
        const Input::Id horizontal = input.axisId("Horizontal");
        if (c.key) bindings.setHeld(key(c.key), true);
        // Raw stick readings that come out of the dead zone as the case's value.
        const float dz = InputBindings::kDeadZone;
        bindings.setStick(Stick::LeftX, std::copysign(dz + std::fabs(c.stick) * (1 - dz), c.stick));
        const InputBindings::Reading onScreen[] = {{horizontal, c.onScreen}};
        // A pushed on-screen stick has written its own value first; one at rest writes nothing.
        if (c.onScreen != 0) input.setAxis(horizontal, c.onScreen);
        bindings.setOnScreen(onScreen);
        EXPECT_NEAR(input.axis(horizontal), c.value, 1e-5f) << c.what;
    }
}

// The on-screen stick writes its axes itself as the finger moves; the bindings put the combined
// value back where a key or the pad outweighs it, and give the keys back their axis when the
// finger lifts.
TEST(InputBindings, AHeldOnScreenStickSharesTheAxisWithTheKeys) {
    Input input;
    InputBindings bindings(input);
    std::vector<std::pair<std::string, float>> heard;
    bindings.onAxisChanged = [&](const std::string& axis, float value) { heard.emplace_back(axis, value); };
    const Input::Id vertical = input.axisId("Vertical"), touch = input.axisId("Touch Vertical");
    auto stick = [&](float value) {
        input.setAxis(vertical, value);
        input.setAxis(touch, value);  // an axis no key drives is the stick's alone
        const InputBindings::Reading held[] = {{vertical, value}, {touch, value}};
        bindings.setOnScreen(held);
    };

    stick(0.4f);
    EXPECT_EQ(input.axis(vertical), 0.4f);
    bindings.setHeld(key("W"), true);
    EXPECT_EQ(input.axis(vertical), 1);
    stick(0.6f);
    EXPECT_EQ(input.axis(vertical), 1) << "the key outweighs the stick it was written over";
    EXPECT_EQ(input.axis(touch), 0.6f);
    input.setAxis(vertical, 0);  // the finger lifts: the stick rests
    bindings.setOnScreen({});
    EXPECT_EQ(input.axis(vertical), 1) << "the held key walks on";
    bindings.setHeld(key("W"), false);
    EXPECT_EQ(input.axis(vertical), 0);
    stick(-0.5f);
    input.setAxis(vertical, 0);
    bindings.setOnScreen({});
    EXPECT_EQ(input.axis(vertical), 0);

    // What a recording hears: the axis as the game reads it, once per change.
    const std::vector<std::pair<std::string, float>> expected{
        {"Vertical", 0.4f}, {"Vertical", 1}, {"Vertical", 0}, {"Vertical", -0.5f}, {"Vertical", 0}};
    EXPECT_EQ(heard, expected);
}

// Each action has a virtual key for the game to read and presses the on-screen button of whichever
// panel shows it.
TEST(InputBindings, ActionKeysHoldAVirtualKeyAndPressTheirButtons) {
    struct Case {
        Device device;
        const char* name;
        const char* virtualKey;
        const char* buttons;
    } cases[] = {
        {Device::Keyboard, "Space", "Jump", "jumpButton"},
        {Device::Keyboard, "E", "Attack", "attackButton"},
        {Device::Keyboard, "T", "Turret", "turretButton turretExitButton"},
        {Device::Keyboard, "F", "Fire", "shootButton turretFireButton heliGunButton"},
        {Device::Gamepad, "a", "Jump", "jumpButton"},
        {Device::Gamepad, "x", "Attack", "attackButton"},
        {Device::Gamepad, "y", "Turret", "turretButton turretExitButton"},
        {Device::Gamepad, "righttrigger", "Fire", "shootButton turretFireButton heliGunButton"},
    };
    for (const Case& c : cases) {
        Input input;
        InputBindings bindings(input);
        std::string pressed;
        for (int b = InputBindings::find(c.device, c.name); b >= 0; b = bindings.next(b))
            if (const char* buttons = bindings.setHeld(b, true)) pressed += buttons;
        EXPECT_TRUE(input.key(input.keyId(c.virtualKey))) << c.name;
        EXPECT_EQ(pressed, c.buttons) << c.name;
        for (int b = InputBindings::find(c.device, c.name); b >= 0; b = bindings.next(b))
            EXPECT_EQ(bindings.setHeld(b, false), nullptr) << c.name;
        EXPECT_FALSE(input.key(input.keyId(c.virtualKey))) << c.name;
    }
}

class ActionButtons : public UiFixture {
protected:
    Button& button(const char* name) { return box(name, {50, 50}).addComponent<Button>(); }
};

TEST_F(ActionButtons, TheFirstButtonThatAnswersTakesThePress) {
    Button& shoot = button("shootButton");
    Button& turretFire = button("turretFireButton");
    button("heliGunButton");
    start();
    const char* fire = "shootButton turretFireButton heliGunButton";
    EXPECT_EQ(InputBindings::firstAnswering(scene(), fire), &shoot);
    shoot.object().setActive(false);
    EXPECT_EQ(InputBindings::firstAnswering(scene(), fire), &turretFire);
    turretFire.interactable = false;
    EXPECT_EQ(InputBindings::firstAnswering(scene(), fire)->object().name(), "heliGunButton");
    EXPECT_EQ(InputBindings::firstAnswering(scene(), "noSuchButton"), nullptr)
        << "a key whose button the scene lacks does nothing";
    EXPECT_EQ(InputBindings::firstAnswering(scene(), "turretFireButton"), nullptr);
    EXPECT_EQ(InputBindings::firstAnswering(scene(), "receiver"), nullptr) << "no Button on it";
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

std::vector<std::string> linesOf(const std::string& column) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = column.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(column.substr(from, nl - from));
    lines.push_back(column.substr(from));
    return lines;
}

TEST(InputBindingsHelp, OneLinePerActionWithEveryKeyAndPadButtonOfTheTable) {
    const InputBindings::HelpColumns help = InputBindings::help();
    const std::vector<std::string> actions = linesOf(help.actions), keys = linesOf(help.keyboard),
                                   pad = linesOf(help.gamepad);
    ASSERT_EQ(keys.size(), actions.size());
    ASSERT_EQ(pad.size(), actions.size());
    auto line = [&](const std::string& action) {
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i] == action) return std::make_pair(keys[i], pad[i]);
        ADD_FAILURE() << "no help line for " << action;
        return std::make_pair(std::string(), std::string());
    };
    struct Case {
        const char* action;
        const char* keys;
        const char* pad;
    } cases[] = {
        {"Forward", "W, Up", "left stick up, D-pad up"},
        {"Helicopter turn left", "J", "right stick left"},
        {"Helicopter down", "K", "right stick down"},
        {"Jump", "Space", "A"},
        {"Fire", "F", "Right trigger"},
        {"Pause / resume", "Escape", "Start"},
        {"Controls (this panel)", "F1", "Back"},
        {"Full screen", "F11, Alt+Enter", "-"},
        {"Screenshot", "F12", "-"},
    };
    for (const Case& c : cases) {
        auto [k, p] = line(c.action);
        EXPECT_EQ(k, c.keys) << c.action;
        EXPECT_EQ(p, c.pad) << c.action;
    }
    // Every key of the table shows, and a key of several rows on one line only.
    for (const auto& b : InputBindings::defaults()) {
        if (b.device == Device::Keyboard) {
            EXPECT_NE(help.keyboard.find(b.name), std::string::npos) << b.name;
        }
    }
    int escapes = 0;
    for (const std::string& k : keys) escapes += k.find("Escape") != std::string::npos;
    EXPECT_EQ(escapes, 1);
}

}  // namespace
}  // namespace qb::test
