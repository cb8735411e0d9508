/*
 * Looks up a fixed set of buttons, joysticks and panels in the scene by name, then passes presses
 * and axis values on to them. The lookup must succeed first, since the other calls use the stored
 * pointers without a null test. Buttons are driven through their own component, while a stick is
 * driven by writing two axes of the shared input object. The one state that changes between calls
 * is each stick's pushed flag, which decides whether an axis write is needed.
 */
#include "app/headless/autoplay/BotControls.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

std::optional<BotControls> BotControls::find(Scene& scene, Input& input, std::string* missing) {
    BotControls c(input);
    bool ok = true;
    // Once ok is false no further search is made and missing is not written again, so it keeps the
    // first failure. The caller must pass a valid missing pointer.
    auto object = [&](const char* name) -> SceneObject* {
        SceneObject* o = ok ? scene.find(name) : nullptr;
        if (ok && !o) {
            ok = false;
            *missing = name;
        }
        return o;
    };
    auto button = [&](const char* name) -> Button* {
        // If the object itself was absent, ok is already false here, so the "(a Button)" text
        // appears only for an object that exists without that component.
        SceneObject* o = object(name);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (ok && !b) {
            ok = false;
            *missing = std::string(name) + " (a Button)";
        }
        return b;
    };
    auto stick = [&](const char* name) {
        SceneObject* o = object(name);
        Stick s;
        s.joystick = o ? o->getComponent<Joystick>() : nullptr;
        if (ok && !s.joystick) {
            ok = false;
            *missing = std::string(name) + " (a Joystick)";
        }
        // The axis ids come from the joystick's own axis names, so a push writes the axes this
        // joystick is set up with.
        if (s.joystick) {
            s.horizontal = input.axisId(s.joystick->horizontalAxis);
            s.vertical = input.axisId(s.joystick->verticalAxis);
        }
        return s;
    };
    c.ok = button("objectiveOkButton");
    c.attack = button("attackButton");
    c.jump = button("jumpButton");
    c.turret = button("turretButton");
    c.fire = button("turretFireButton");
    c.missile = button("turretMissileButton");
    c.turretExit = button("turretExitButton");
    c.watchVideo = button("watchVideoButton");
    c.walk = stick("wolfJoyStick");
    c.aim = stick("turretJoyStick");
    c.completePanel = object("missionCompletepannel");
    c.failPanel = object("missionFailpannel");
    c.ratePanel = object("enjoyingPanel");
    c.revivePanel = object("RewardedVideoPanel");
    if (!ok) return std::nullopt;
    return c;
}

bool BotControls::answers(const Button* b) {
    return b->answers();
}

bool BotControls::answers(const Stick& s) {
    return s.joystick->answers();
}

bool BotControls::shown(const SceneObject* panel) {
    return panel->activeInHierarchy();
}

bool BotControls::tap(Button* b) {
    return b->press();
}

bool BotControls::hold(Button* b) {
    // A button already held counts as success without being asked again, so this can be called
    // every frame.
    return b->held() || b->hold();
}

void BotControls::release(Button* b) {
    b->release();
}

void BotControls::push(Stick& s, float horizontal, float vertical) {
    // This must come before the early return: a pushed stick that stops answering then gets one
    // write of zeros instead of keeping its last values.
    if (!answers(s)) horizontal = vertical = 0;
    // A stick at rest that stays at rest writes nothing, leaving the axes to any other source of
    // input.
    if (!s.pushed && horizontal == 0 && vertical == 0) return;
    input_->setAxis(s.horizontal, horizontal);
    input_->setAxis(s.vertical, vertical);
    s.pushed = horizontal != 0 || vertical != 0;
}

}  // namespace qb
