#pragma once
// Root of a widget tree. Widgets are laid out in a reference resolution (1280×720) and scaled to the
// window, keeping their proportions, by the screen match mode:
//   matchWidthOrHeight  blends fitting the width (match 0) and fitting the height (match 1),
//                       geometrically;
//   expand              the smaller of the two fits: the whole reference area shows in any window and
//                       the canvas grows along the longer side, so anchored widgets keep to their
//                       corners and edges without running into each other;
//   shrink              the larger of the two: the reference area fills the window, cut along one side.
// A canvas must be a root object: the fronts look for canvases among the scene's roots, so nothing
// deeper is searched every frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/ScreenRect.h"

namespace qb {

class Canvas : public Component {
public:
    static void describe(TypeInfo<Canvas>& t);
    void Awake() override;

    // Window pixels per canvas unit.
    float scaleFactor(Vec2 windowSize) const;
    // The whole window, in canvas units with the pivot at its centre.
    ScreenRect rootRect(Vec2 windowSize) const { return area(windowSize, scaleFactor(windowSize)); }
    static ScreenRect area(Vec2 windowSize, float scale);

    // Visits this canvas's object and every object active below it with its rectangle, parents before
    // children and siblings in scene order: draw order, later on top. The visitor takes
    // (SceneObject&, const ScreenRect&) and must not change the hierarchy.
    template <class F>
    void forEachWidget(Vec2 windowSize, F&& visit) const {
        if (!isActiveAndEnabled()) return;
        ScreenRect root = rootRect(windowSize);
        visit(object(), root);
        visitChildren(object(), root, visit);
    }
    // The same for every canvas at the scene's roots, in scene order.
    template <class F>
    static void forEachWidget(const Scene& scene, Vec2 windowSize, F&& visit) {
        for (SceneObject* root : scene.roots())
            if (const Canvas* c = root->getComponent<Canvas>()) c->forEachWidget(windowSize, visit);
    }

    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // read in matchWidthOrHeight mode only

private:
    template <class F>
    static void visitChildren(const SceneObject& parent, const ScreenRect& rect, F& visit) {
        for (SceneObject* child : parent.children()) {
            if (!child->activeInHierarchy()) continue;
            ScreenRect r = Rect::place(rect, *child);
            visit(*child, r);
            visitChildren(*child, r, visit);
        }
    }
};

template <>
struct EnumNames<Canvas::ScreenMatchMode> {
    static std::vector<std::string> get() { return {"matchWidthOrHeight", "expand", "shrink"}; }
};

}  // namespace qb
