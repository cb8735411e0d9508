// The gameplay HUD as authored, laid out in windows of many shapes: every control and read-out of
// each form's panels stays inside the window, as far from the corner or edge it is anchored to as at
// the reference size (in canvas units), clear of every other one (a bar drawn on its own back counts
// as part of it), and no text shrinks past legibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "game/ui/UiManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

using State = UiManager::UiStates;

struct Box {
    std::string name;
    Vec2 lo, hi;  // window pixels, y down
    Vec2 anchor;  // anchorMin of a point-anchored widget; {-1, -1} for a stretched one or one on a widget
};

Box boxOf(const SceneObject& obj, Vec2 window) {
    const Rect* rect = obj.getComponent<Rect>();
    const ScreenRect r = rect->screenRect(window);
    Box b{obj.name(), {1e9f, 1e9f}, {-1e9f, -1e9f}, {-1, -1}};
    for (Vec2 c : r.corners()) {
        b.lo = {std::min(b.lo.x, c.x), std::min(b.lo.y, c.y)};
        b.hi = {std::max(b.hi.x, c.x), std::max(b.hi.y, c.y)};
    }
    if (rect->anchorMin == rect->anchorMax) b.anchor = rect->anchorMin;
    return b;
}

bool inside(const Box& in, const Box& out) {
    return in.lo.x >= out.lo.x && in.lo.y >= out.lo.y && in.hi.x <= out.hi.x && in.hi.y <= out.hi.y;
}

bool near(Vec2 a, Vec2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

class HudLayout : public ::testing::Test {
protected:
    HudLayout() {
        run.run(1);
        ui = run.scene().findObjectOfType<UiManager>();
        // The mini-objective panel opens by animation; measure it open.
        run.object("miniObj").setLocalScale({1, 1, 1});
    }

    // The shown widgets of the HUD: the pause button and the buttons on it, and every direct child of
    // the shown panels.
    std::vector<Box> shownBoxes(Vec2 window) {
        std::vector<Box> boxes;
        // onWindow: laid out in a panel the size of the window, so its anchors are the window's.
        auto add = [&](const SceneObject& o, bool onWindow = true) {
            if (!o.activeInHierarchy() || !o.getComponent<Rect>()) return;
            boxes.push_back(boxOf(o, window));
            if (!onWindow) boxes.back().anchor = {-1, -1};
        };
        add(*ui->pauseButton);
        for (SceneObject* child : ui->pauseButton->children())
            if (child->getComponent<Button>()) add(*child, false);
        for (SceneObject* panel :
             {ui->gameControlsMainPanel, ui->wolfControlsPanel, ui->wolfTurretPanel, ui->heliControlsPanel})
            for (SceneObject* child : panel->children()) add(*child);
        return boxes;
    }

    test::GameplayRun run{0};
    UiManager* ui = nullptr;
};

constexpr Vec2 kWindows[] = {{1280, 720},  {800, 600},   {1024, 768}, {1920, 1080},
                             {2560, 1440}, {2560, 1080}, {720, 1280}, {1080, 1920}};

TEST_F(HudLayout, ControlsAndReadOutsKeepToTheirCornersAndClearOfEachOther) {
    const Canvas* canvas = run.object("Canvas").getComponent<Canvas>();
    for (State state : {State::wolfControls, State::wolfTurret, State::heliControls}) {
        ui->ChangeUiState(static_cast<int>(state));
        const std::vector<Box> reference = shownBoxes({1280, 720});
        for (Vec2 window : kWindows) {
            const std::string where = "state " + std::to_string(static_cast<int>(state)) + " at " +
                                      std::to_string(static_cast<int>(window.x)) + "x" +
                                      std::to_string(static_cast<int>(window.y));
            const Box screen{"window", {0, 0}, window, {}};
            const std::vector<Box> boxes = shownBoxes(window);
            ASSERT_GT(boxes.size(), 5u) << where;
            for (const Box& b : boxes) {
                EXPECT_TRUE(inside(b, screen)) << b.name << " leaves the window, " << where;
                if (b.anchor.x < 0) continue;
                // Anchored to a corner, an edge or the middle: the same reference-space distance from
                // that point of the window as at the reference size, wherever the window is.
                const float scale = canvas->scaleFactor(window);
                const Vec2 at{b.anchor.x * window.x, (1 - b.anchor.y) * window.y};
                const Box& ref = *std::find_if(reference.begin(), reference.end(),
                                               [&](const Box& r) { return r.name == b.name; });
                const Vec2 refAt{ref.anchor.x * 1280, (1 - ref.anchor.y) * 720};
                EXPECT_TRUE(near((b.lo - at) / scale, ref.lo - refAt, 0.05f)) << b.name << ", " << where;
                EXPECT_TRUE(near((b.hi - at) / scale, ref.hi - refAt, 0.05f)) << b.name << ", " << where;
            }
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box &a = boxes[i], &b = boxes[j];
                    if (inside(a, b) || inside(b, a)) continue;
                    EXPECT_FALSE(overlap(a, b)) << a.name << " overlaps " << b.name << ", " << where;
                }
        }
    }
}

TEST_F(HudLayout, CentredDialogsStayCentredAndWhole) {
    for (const char* name :
         {"objectiveDialog", "pauseDialog", "controlsHelpDialog", "completeDialog", "failDialog"}) {
        for (Vec2 window : kWindows) {
            const Box b = boxOf(run.object(name), window);
            const Vec2 mid = (b.lo + b.hi) * 0.5f;
            EXPECT_NEAR(mid.x, window.x / 2, 1) << name << " at " << window.x << "x" << window.y;
            EXPECT_NEAR(mid.y, window.y / 2, 1) << name << " at " << window.x << "x" << window.y;
            EXPECT_TRUE(inside(b, {"window", {0, 0}, window, {}}))
                << name << " is cut at " << window.x << "x" << window.y;
        }
    }
}

TEST_F(HudLayout, TextsStayLegibleInTheSmallestWindows) {
    const Canvas* canvas = run.object("Canvas").getComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    float smallest = 1e9f;
    std::string which;
    for (const Text* t : run.scene().findObjectsOfType<Text>(true))
        if (t->fontSize < smallest) smallest = t->fontSize, which = t->object().name();
    for (Vec2 window : {Vec2{800, 600}, Vec2{720, 1280}})
        EXPECT_GE(smallest * canvas->scaleFactor(window), 12)
            << which << " at " << window.x << "x" << window.y << " is below 12 pixels";
}

}  // namespace
}  // namespace qb
