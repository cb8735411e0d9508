#include "game/ui/FadeInOut.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Image.h"

namespace qb {

namespace {

constexpr float kSpeed = 2;         // opacity per second: half a second each way
constexpr double kHoldSeconds = 1;  // covered between the two halves
constexpr float kDisableBelow = 0.05f;
// Never loaded: start() covers and uncovers without leaving the scene.
constexpr const char* kNoScene = "s";

}  // namespace

void FadeInOut::describe(TypeInfo<FadeInOut>& t) {
    t.field("screenFade", &FadeInOut::screenFade);

    t.op("start", &FadeInOut::start);
    t.op("stop", &FadeInOut::stop);
    t.op("ScreenFadeIn", &FadeInOut::ScreenFadeIn);
    t.op("ScreenFadeOut", &FadeInOut::ScreenFadeOut);
}

void FadeInOut::start() {
    screenFade->setEnabled(true);
    startSequence("ScreenFadeIn", ScreenFadeIn(kSpeed, false, kNoScene));
}

void FadeInOut::stop() {
    startSequence("ScreenFadeOut", ScreenFadeOut(kSpeed));
}

Sequence FadeInOut::ScreenFadeIn(float speed, bool loadScene, std::string scene) {
    // Each run keeps its own colour, so two overlapping fades each set their own opacity.
    Color c = screenFade->color;
    c.a = 0;
    screenFade->color = c;
    while (c.a < 1) {
        c.a += time().deltaTime() * speed;
        screenFade->color = c;
        co_await nextFrame();
    }
    if (loadScene) {
        // The cover stays up until the new scene replaces this one.
        engine().scenes().loadScene(scene);
        co_return;
    }
    co_await seconds(kHoldSeconds);
    startSequence("ScreenFadeOut", ScreenFadeOut(kSpeed));
}

Sequence FadeInOut::ScreenFadeOut(float speed) {
    Color c = screenFade->color;
    c.a = 1;
    screenFade->color = c;
    while (c.a > 0) {
        c.a -= time().deltaTime() * speed;
        screenFade->color = c;
        if (c.a <= kDisableBelow) screenFade->setEnabled(false);
        co_await nextFrame();
    }
}

}  // namespace qb
