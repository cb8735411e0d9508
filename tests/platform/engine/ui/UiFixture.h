/*
 * Sets up a canvas and a call-recording receiver before the test body runs, so a test adds
 * widgets, ties their events to the receiver and compares the recorded strings. The helpers place
 * a widget by anchors, pivot, size and offset. A binding finds its operation by registered name,
 * which is why the constructor registers types before anything else. Tests call start() themselves
 * once their widgets are arranged.
 */
#pragma once
// Widgets built in code under one canvas, over the engine fixture, with a receiver whose operations
// the widgets' bindings call.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "app/AllTypes.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/ScreenRect.h"

namespace qb::test {

// Notes each call of its operations; hook runs inside ping.
class UiReceiver : public Component {
public:
    static void describe(TypeInfo<UiReceiver>& t) {
        t.op("ping", &UiReceiver::ping);
        t.op("say", &UiReceiver::say);
        t.op("count", &UiReceiver::count);
        t.op("pick", &UiReceiver::pick);
    }
    void ping() {
        // Recorded before the hook runs, so a hook that looks at calls already finds this ping in
        // it.
        calls.push_back("ping");
        if (hook) hook();
    }
    void say(const std::string& s) { calls.push_back("say " + s); }
    void count(int n) { calls.push_back("count " + std::to_string(n)); }
    void pick(SceneObject* o) { calls.push_back("pick " + (o ? o->path() : std::string("null"))); }

    std::vector<std::string> calls;
    std::function<void()> hook;
};

// Each axis is checked on its own and the limit itself passes; a NaN coordinate fails, since its
// comparison is false.
inline ::testing::AssertionResult nearPoint(Vec2 actual, Vec2 expected, float tol = 1e-3f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Corners go clockwise from the bottom left in window pixels with y growing downwards, so a bottom
// corner has the larger y.
inline void expectCorners(const ScreenRect& r, const std::array<Vec2, 4>& expected) {
    static const char* names[] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    std::array<Vec2, 4> got = r.corners();
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(nearPoint(got[i], expected[i])) << names[i];
}

inline void registerUiTestTypes() {
    // Every test constructs its own fixture, but the static initialiser runs once per process, so
    // the types are registered a single time.
    static const bool registered = [] {
        registerAllTypes();
        registry().add<UiReceiver>("UiReceiver");
        return true;
    }();
    (void)registered;
}

class UiFixture : public EngineFixture {
protected:
    static constexpr Vec2 kWindow{1280, 720};

    UiFixture() {
        registerUiTestTypes();
        canvasObj_ = &object("Canvas");
        canvas_ = &canvasObj_->addComponent<Canvas>();
        receiver_ = &object("receiver").addComponent<UiReceiver>();
    }

    SceneObject& canvasObject() { return *canvasObj_; }
    Canvas& canvas() { return *canvas_; }
    UiReceiver& receiver() { return *receiver_; }

    // A widget with a Rect, under the canvas unless a parent is given; the offset is its local position.
    SceneObject& widget(std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                        Vec2 offset = {}, SceneObject* parent = nullptr) {
        SceneObject& o = object(std::move(name), parent ? parent : canvasObj_);
        Rect& r = o.addComponent<Rect>();
        // Size adds to the span between the anchors: anchors {0,0} to {1,1} with size {0,0} fill
        // the parent, while equal anchors leave size as the whole extent.
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.size = size;
        o.setLocalPosition({offset.x, offset.y, 0});
        return o;
    }
    // Centred on its parent.
    SceneObject& box(std::string name, Vec2 size, Vec2 offset = {}, SceneObject* parent = nullptr) {
        // In the 1280 by 720 window an offset of {260, 0} under the canvas puts the centre at 640
        // + 260 = 900, 360.
        return widget(std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, offset, parent);
    }

    Binding bind(const std::string& op, std::vector<Value> args = {}) {
        return Binding{receiver_, registry().of<UiReceiver>().op(op), std::move(args)};
    }

private:
    SceneObject* canvasObj_;
    Canvas* canvas_;
    UiReceiver* receiver_;
};

}  // namespace qb::test
