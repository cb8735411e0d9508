/*
 * Drives buttons, toggles, text inputs and image fill directly, without a pointer. The widget's
 * bindings call a shared receiver, which logs them in receiver().calls and runs its hook, so a
 * test can act or read the widget's state in the middle of an event. The scene tests build their
 * widgets first, call start(), and then press, toggle or edit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The button sits under a panel, so a test can make it inactive through its parent as well as
// directly.
class ButtonPress : public UiFixture {
protected:
    ButtonPress() {
        panel_ = &box("panel", {600, 400});
        ok_ = &box("ok", {200, 80}, {}, panel_);
        button_ = &ok_->addComponent<Button>();
    }
    SceneObject* panel_;
    SceneObject* ok_;
    Button* button_;
};

// The button is found by its bare name or by its full path. Each press makes four calls, so two
// presses log eight. A successful press leaves the reason string alone, and the reason pointer may
// be null.
TEST_F(ButtonPress, FiresItsBindingsInOrderWithTheirArguments) {
    button_->onClick = {bind("say", {std::string("pause")}), bind("count", {3}), bind("ping"),
                        bind("pick", {panel_})};
    start();
    std::string why = "untouched";
    EXPECT_TRUE(pressButton(scene(), "ok", &why));
    EXPECT_THAT(receiver().calls, ElementsAre("say pause", "count 3", "ping", "pick Canvas/panel"));
    EXPECT_EQ(why, "untouched");
    EXPECT_TRUE(pressButton(scene(), "Canvas/panel/ok", nullptr));
    EXPECT_EQ(receiver().calls.size(), 8u);
}

// Pressing the pause button usually hides it; the bindings after that one still run.
TEST_F(ButtonPress, ABindingThatHidesTheButtonDoesNotCutTheListShort) {
    // The hook runs during "ping", so the button is already inactive when "count" is due. That
    // press still returns true; the next one is refused.
    receiver().hook = [this] { panel_->setActive(false); };
    button_->onClick = {bind("ping"), bind("count", {2})};
    start();
    EXPECT_TRUE(button_->press());
    EXPECT_THAT(receiver().calls, ElementsAre("ping", "count 2"));
    EXPECT_FALSE(button_->press());
}

// The reasons are compared word for word, so a change of wording must be made here too. An
// inactive parent is reported as the target being inactive, without naming the parent.
TEST_F(ButtonPress, RefusesWithTheReason) {
    button_->onClick = {bind("ping")};
    // One twin is directly under the canvas and the other inside the panel, so the bare name
    // matches two objects.
    box("twin", {10, 10});
    box("twin", {10, 10}, {}, panel_);
    box("label", {10, 10});
    start();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* target;
        std::string why;
    } cases[] = {
        {"missing", [] {}, "nope", "no object \"nope\""},
        {"ambiguous", [] {}, "twin", "several objects are named \"twin\"; use a path"},
        {"no button", [] {}, "label", "\"label\" has no Button"},
        {"inactive", [&] { ok_->setActive(false); }, "ok", "\"ok\" is not active"},
        {"parent inactive", [&] { panel_->setActive(false); }, "ok", "\"ok\" is not active"},
        {"disabled", [&] { button_->setEnabled(false); }, "ok", "\"ok\" has its Button disabled"},
        {"not interactable", [&] { button_->interactable = false; }, "ok", "\"ok\" is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::string why;
        EXPECT_FALSE(pressButton(scene(), c.target, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(pressButton(scene(), c.target, nullptr));
        // Undoes whatever the case arranged; otherwise an earlier reason could hide the one the
        // next case expects, and the final press would fail.
        ok_->setActive(true);
        panel_->setActive(true);
        button_->setEnabled(true);
        button_->interactable = true;
    }
    EXPECT_THAT(receiver().calls, IsEmpty());
    EXPECT_TRUE(pressButton(scene(), "ok", nullptr));
    EXPECT_THAT(receiver().calls, ElementsAre("ping"));
}

TEST_F(UiFixture, ToggleFiresAfterEachChangeOnly) {
    Toggle& toggle = box("consent", {40, 40}).addComponent<Toggle>();
    toggle.onValueChanged = {bind("ping")};
    std::vector<bool> seen;
    // Records the value seen from inside the event, which shows that isOn has changed before the
    // bindings run.
    receiver().hook = [&] { seen.push_back(toggle.isOn); };
    start();

    toggle.setIsOn(true);
    toggle.setIsOn(true);
    // The result says that the toggle answered, not its new state: it returns true here while isOn
    // becomes false.
    EXPECT_TRUE(toggle.toggle());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle.interactable = false;
    EXPECT_FALSE(toggle.toggle());
    EXPECT_FALSE(toggle.isOn);
    toggle.setIsOn(true);  // code still sets it
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

// The mark follows the toggle through start(), toggle() and setIsOn() alike. It is the mark's
// Image that is switched, not its object.
TEST_F(UiFixture, ToggleShowsItsCheckMarkOnlyWhileOn) {
    SceneObject& consent = box("consent", {40, 40});
    Toggle& toggle = consent.addComponent<Toggle>();
    Image& mark = box("mark", {20, 20}, {}, &consent).addComponent<Image>();
    toggle.graphic = &mark;
    start();
    EXPECT_FALSE(mark.enabled()) << "an authored off shows no mark from the start";
    EXPECT_TRUE(toggle.toggle());
    EXPECT_TRUE(mark.enabled());
    toggle.setIsOn(false);
    EXPECT_FALSE(mark.enabled());
}

// Both é and ö take two bytes in UTF-8, so "héllo" is five characters but six bytes and just fits
// the limit.
TEST_F(UiFixture, TextInputLimitsCharactersNotBytes) {
    TextInput& input = box("feedback", {300, 40}).addComponent<TextInput>();
    start();
    input.characterLimit = 5;
    input.setText("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld"
    EXPECT_EQ(input.text(), "h\xC3\xA9llo");
    input.insertText("!");
    EXPECT_EQ(input.text(), "h\xC3\xA9llo");
    // Four deletions remove o, l, l and the whole é. Removing single bytes would leave half a
    // character behind the h.
    input.deleteBackward();
    input.deleteBackward();
    input.deleteBackward();
    input.deleteBackward();
    EXPECT_EQ(input.text(), "h");
    input.deleteBackward();
    input.deleteBackward();  // nothing left to delete
    EXPECT_EQ(input.text(), "");
    input.insertText("\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6");  // six "ö", five fit
    EXPECT_EQ(input.text(), "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6");

    // Zero means no limit: the nine new characters join the five already there.
    input.characterLimit = 0;
    input.insertText(" and more");
    EXPECT_EQ(input.text(), "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6 and more");
}

// The binding carries no text of its own, so the hook reads it from the input. setText fires
// nothing; the one "ping" comes from endEdit.
TEST_F(UiFixture, TextInputEndEditFiresItsBindingsWithTheText) {
    TextInput& input = box("feedback", {300, 40}).addComponent<TextInput>();
    input.onEndEdit = {bind("ping")};
    std::string seen;
    receiver().hook = [&] { seen = input.text(); };
    start();
    input.setText("too slow");
    input.endEdit();
    EXPECT_EQ(seen, "too slow");
    EXPECT_THAT(receiver().calls, ElementsAre("ping"));
}

// The value is clamped when set or read, so -0.5 reads back as 0 and 1.5 as 1. The Image needs no
// object or scene for this.
TEST(ImageFill, ClampsToZeroToOne) {
    struct Case {
        float set, read;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}};
    for (const Case& c : cases) {
        Image image;
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read) << c.set;
    }
}

}  // namespace
}  // namespace qb::test
