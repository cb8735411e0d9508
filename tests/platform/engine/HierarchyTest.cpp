/*
 * Exercises the scene tree: activity inherited from ancestors, changes of parent, lookups by type,
 * name, path and tag, and the replacement of a whole scene. Tests build and author their objects
 * first, call start(), then change the tree and read the outcome from queries, from the journal
 * that the probes write in their callbacks, or from the trace. The journal shows which components
 * heard a change, while "active" trace entries show which objects had their own flag changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MathExpect.h"

namespace qb::test {
namespace {

using Journal = std::vector<std::string>;

class HierarchyTest : public EngineFixture {};

// A marker type to find, distinct from the probes.
class Beacon : public Component {};

TEST_F(HierarchyTest, ActiveInHierarchyNeedsTheObjectAndEveryAncestorActive) {
    struct Case {
        bool root, mid, leaf;
    };
    // All eight combinations of the three flags.
    const std::vector<Case> table = {{true, true, true},   {false, true, true},  {true, false, true},
                                     {true, true, false},  {false, false, true}, {false, true, false},
                                     {true, false, false}, {false, false, false}};
    SceneObject& root = object("Root");
    SceneObject& mid = object("Mid", &root);
    SceneObject& leaf = object("Leaf", &mid);
    start();
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << c.root << c.mid << c.leaf);
        // The same three objects serve every row, so each row must set all three flags; otherwise
        // a value from the row before would leak in.
        root.setActive(c.root);
        mid.setActive(c.mid);
        leaf.setActive(c.leaf);
        EXPECT_EQ(root.activeInHierarchy(), c.root);
        EXPECT_EQ(mid.activeInHierarchy(), c.root && c.mid);
        EXPECT_EQ(leaf.activeInHierarchy(), c.root && c.mid && c.leaf);
        // An object's own flag is unaffected by its ancestors: for {false, true, true} the leaf is
        // inactive in the hierarchy but still active by itself.
        EXPECT_EQ(leaf.activeSelf(), c.leaf);
    }
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    SceneObject& shelf = object("Shelf");
    // Authored before start(), so the shelf is inactive from the beginning.
    shelf.setAuthoredActive(false);
    Probe& p = probe("P");
    Probe& child = probe("Child", &p.object());
    p.journalSteps = child.journalSteps = false;
    start();
    journal().clear();
    p.object().setParent(&shelf);
    // The callbacks run inside setParent(), with no frame in between, and the parent hears them
    // before its child.
    EXPECT_EQ(journal(), (Journal{"P.OnDisable", "Child.OnDisable"}));
    EXPECT_FALSE(child.object().activeInHierarchy());
    journal().clear();
    p.object().setParent(nullptr);
    EXPECT_EQ(journal(), (Journal{"P.OnEnable", "Child.OnEnable"}));
    // Only the inherited state changed. No object's own flag did, so nothing is traced.
    EXPECT_TRUE(traced("active").empty());
}

TEST_F(HierarchyTest, ReparentingUnderItsOwnDescendantIsRefused) {
    SceneObject& a = object("A");
    SceneObject& b = object("B", &a);
    SceneObject& c = object("C", &b);
    a.setLocalPosition({1, 0, 0});
    b.setLocalPosition({0, 1, 0});
    c.setLocalPosition({0, 0, 1});
    start();
    // Either call would close a loop, first through a grandchild and then through the object
    // itself. Both must leave the tree as it was.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(c.path(), "A/B/C");
    // World position adds up the chain: (1,0,0) + (0,1,0) + (0,0,1) = (1,1,1). A link lost on the
    // way would drop one of the terms.
    EXPECT_TRUE(nearVec(c.position(), {1, 1, 1}));
    EXPECT_EQ(scene().roots(), (std::vector<SceneObject*>{&a}));
}

TEST_F(HierarchyTest, FindingSkipsInactiveAndDestroyedObjectsUnlessAsked) {
    SceneObject& canvas = object("Canvas");
    SceneObject& pause = object("pausePannel", &canvas);
    pause.setAuthoredActive(false);
    // Comes before the shown one in the tree, so a search that includes inactive objects must
    // return this one first.
    Beacon& hidden = pause.addComponent<Beacon>();
    SceneObject& hud = object("Hud", &canvas);
    Beacon& shown = hud.addComponent<Beacon>();
    SceneObject& gone = object("Gone");
    gone.addComponent<Beacon>();
    gone.setTag("PlayerWolf");
    start();
    scene().destroy(gone);
    // The frame carries out the destruction, so the searches below no longer meet this object.
    run(1);

    EXPECT_EQ(scene().findObjectOfType<Beacon>(), &shown);
    EXPECT_EQ(scene().findObjectsOfType<Beacon>(), (std::vector<Beacon*>{&shown}));
    EXPECT_EQ(scene().findObjectsOfType<Beacon>(true), (std::vector<Beacon*>{&hidden, &shown}));
    EXPECT_EQ(canvas.getComponentInChildren<Beacon>(), &shown);
    EXPECT_EQ(canvas.getComponentInChildren<Beacon>(true), &hidden);
    // The inactive object is the start of this search and is still skipped, whereas the search
    // towards the parents below does return its component.
    EXPECT_EQ(pause.getComponentInChildren<Beacon>(), nullptr);
    EXPECT_EQ(pause.getComponentInParent<Beacon>(), &hidden);
    // Lookup by path or by bare name finds inactive objects without being asked to, unlike the
    // search by type.
    EXPECT_EQ(scene().find("Canvas/pausePannel"), &pause);
    EXPECT_EQ(scene().find("pausePannel"), &pause);
    EXPECT_EQ(scene().find("Gone"), nullptr);
    EXPECT_EQ(canvas.findPath("Hud"), &hud);
    // The tag is "PlayerWolf", so hasTag() is not a test for equality: "Player" matches it too.
    EXPECT_TRUE(gone.hasTag("Player"));
    EXPECT_FALSE(gone.hasTag("Enemy"));
}

// Hides its marker when disabled, as markers of objects that leave the scene do.
class HidesMarkerOnDisable : public Component {
public:
    SceneObject* marker = nullptr;
    // The marker has to be assigned before the component can be disabled, since it is used here
    // without a null check.
    void OnDisable() override { marker->setActive(false); }
};

TEST_F(HierarchyTest, ASceneGoingAwayTracesNoActiveChanges) {
    SceneObject& marker = object("Marker");
    object("Drone").addComponent<HidesMarkerOnDisable>().marker = &marker;
    start();
    run(1);
    // Adopting the next scene retires the current one, which disables the drone, whose callback
    // then switches the marker off. That change belongs to the teardown and must stay out of the
    // trace.
    engine().scenes().adopt(std::make_unique<Scene>(engine(), "Next"));
    EXPECT_TRUE(traced("active").empty()) << "the old scene's last OnDisable hid its marker in the trace";
}

}  // namespace
}  // namespace qb::test
