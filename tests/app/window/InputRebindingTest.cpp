// The player's rebinding of the window's keys and pad buttons, action by action.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/window/portable/InputBindings.h"

namespace qb::test {
namespace {

using Device = InputBindings::Device;

// Turns a stored id into the index that rebind, boundNames and actionOf work with. An unknown id
// records a failure and yields 0, so the test runs on against the first action; later mismatches
// in that test then follow from this one.
int action(const std::string& id) {
    const auto& all = InputBindings::actions();
    for (size_t a = 0; a < all.size(); ++a)
        if (all[a].id == id) return static_cast<int>(a);
    ADD_FAILURE() << "no action " << id;
    return 0;
}

// Every row of a key, as the router follows them from the first.
std::set<int> rowsOf(const InputBindings& b, Device device, const std::string& name) {
    std::set<int> rows;
    const auto all = InputBindings::defaults();
    // The device comes from the defaults but the name from the bindings object, so a rebound row
    // is found under its new key and no longer under its old one. A name that no row carries gives
    // an empty set.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].device == device && b.name(static_cast<int>(i)) == name) {
            for (int r = static_cast<int>(i); r >= 0; r = b.next(r)) rows.insert(r);
            break;
        }
    return rows;
}

TEST(InputRebinding, ActionsAreTheHelpsLinesWithStoredIdsOfTheirOwn) {
    std::set<std::string> ids;
    for (const auto& a : InputBindings::actions()) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_FALSE(a.id.empty()) << a.label;
    }
    EXPECT_EQ(InputBindings::actions()[action("jump")].label, "Jump");
    EXPECT_EQ(InputBindings::actions()[action("pauseresume")].label, "Pause / resume");
    // The comparison is signed and checks the upper end only, so a negative index passes.
    for (size_t i = 0; i < InputBindings::defaults().size(); ++i)
        EXPECT_LT(InputBindings::actionOf(static_cast<int>(i)), static_cast<int>(ids.size()));
}

TEST(InputRebinding, AKeyTakenFromAnotherActionLeavesIt) {
    Input input;
    InputBindings b(input);
    const Input::Id jump = input.keyId("Jump");
    b.rebind(action("jump"), Device::Keyboard, "K");
    EXPECT_EQ(b.boundNames(action("jump"), Device::Keyboard), "K");
    EXPECT_EQ(b.boundNames(action("helicopterdown"), Device::Keyboard), "-");
    // Both of Space's rows (the virtual key and the button) follow K now, and nothing else does.
    const std::set<int> rows = rowsOf(b, Device::Keyboard, "K");
    EXPECT_EQ(rows.size(), 2u);
    for (int r : rows) EXPECT_EQ(InputBindings::actionOf(r), action("jump"));
    EXPECT_TRUE(rowsOf(b, Device::Keyboard, "Space").empty());
    // The set is ordered, so this presses the lowest of K's rows, the one that holds the virtual
    // key. K alone drove V1 to -1 by default; an axis still at 0 shows that the old binding is
    // gone.
    b.setHeld(*rows.begin(), true);
    EXPECT_TRUE(input.key(jump));
    EXPECT_EQ(input.axis("V1"), 0.0f);
    const InputBindings::HelpColumns help = b.currentHelp();
    // The newlines match K as a whole line of the column, so a longer key name containing a K
    // cannot satisfy this.
    EXPECT_NE(help.keyboard.find("\nK\n"), std::string::npos) << help.keyboard;
}

TEST(InputRebinding, AnActionOfTwoKeysKeepsOneAndUnbindingThenRebindingBringsItsRowsBack) {
    Input input;
    InputBindings b(input);
    b.rebind(action("forward"), Device::Keyboard, "G");
    EXPECT_EQ(b.boundNames(action("forward"), Device::Keyboard), "G");
    // An empty name unbinds the action on that device. Its rows must remember their action, or the
    // rebinding to P below would have nothing to bring back.
    b.rebind(action("pauseresume"), Device::Keyboard, "");
    EXPECT_EQ(b.boundNames(action("pauseresume"), Device::Keyboard), "-");
    EXPECT_TRUE(rowsOf(b, Device::Keyboard, "Escape").empty());
    b.rebind(action("pauseresume"), Device::Keyboard, "P");
    // Both of Escape's rows: pause in play, back when paused.
    EXPECT_EQ(rowsOf(b, Device::Keyboard, "P").size(), 2u);
    EXPECT_STREQ(b.setHeld(*rowsOf(b, Device::Keyboard, "P").begin(), true), "pauseButton");
    // The pad's a belongs to jump by default, so fire takes it over and jump is left with none.
    b.rebind(action("fire"), Device::Gamepad, "a");
    EXPECT_EQ(b.boundNames(action("fire"), Device::Gamepad), "A");
    EXPECT_EQ(b.boundNames(action("jump"), Device::Gamepad), "-");
    b.reset();
    EXPECT_EQ(b.boundNames(action("forward"), Device::Keyboard), "W, Up");
    EXPECT_EQ(b.boundNames(action("jump"), Device::Gamepad), "A");
    EXPECT_EQ(b.currentHelp().keyboard, InputBindings::help().keyboard);
}

TEST(InputRebinding, ARebindingLetsGoOfWhatWasHeld) {
    Input input;
    InputBindings b(input);
    b.setHeld(InputBindings::find(Device::Keyboard, "W"), true);
    EXPECT_EQ(input.axis("Vertical"), 1.0f);
    // No key-up for W is sent, so the axis can only return to 0 through the rebinding itself.
    // Otherwise Vertical would stay at 1, as W no longer leads to a row of this action when it is
    // released.
    b.rebind(action("forward"), Device::Keyboard, "G");
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace qb::test
