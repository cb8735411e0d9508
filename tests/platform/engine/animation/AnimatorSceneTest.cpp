/*
 * Runs animators that are loaded from scene files instead of being built in code. load() reads a
 * scene, builds it into the fixture's scene and starts the engine; a test then sets parameters,
 * runs frames of 0.125 s and reads the state names and the calls that a Receiver recorded. The
 * last two tests separate two kinds of fault: one is logged once the scene starts, the other makes
 * the build throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "../TestComponents.h"
#include "app/AllTypes.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/animation/Animator.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Joined to the path at compile time, so QB_TEST_DIR has to be a string literal.
constexpr const char* kAssets = QB_TEST_DIR "/data/animator";

// Controllers as scene files and templates write them: the wolf's attack and turret stance, and
// drones whose death animation calls their own object.
class AnimatorScene : public EngineFixture {
protected:
    AnimatorScene() {
        registerAllTypes();
        registerTestComponents();
    }
    void load(const char* name) {
        loader_.build(scene(), loader_.read(name));
        start();
    }
    // Throws instead of returning null, so a scene without the component fails with the object's
    // path.
    template <class T>
    T& get(SceneObject& o) {
        T* c = o.getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + o.path());
        return *c;
    }

    // A member and not a local of load(), because a test still spawns from a template after load()
    // has returned.
    SceneLoader loader_{kAssets};  // holds the templates the scene names
};

TEST_F(AnimatorScene, TheWolfAttacksOnceAndIsToldWhenTheAttackEnds) {
    load("Wolf");
    SceneObject& wolf = *scene().find("wolf");
    Animator& anim = get<Animator>(wolf);
    EXPECT_EQ(anim.currentStateName(0), "Locomotion");
    anim.setTrigger("LeftAttack");
    run(1, 0.125f);
    EXPECT_TRUE(anim.isInState(0, "Left Attack"));
    anim.setTrigger("Turret");  // no transition from an attack: it waits
    // The attack ends within these 0.5 s. The waiting "Turret" is taken only in the next frame, so
    // Locomotion can be seen in between.
    run(4, 0.125f);
    EXPECT_THAT(get<Receiver>(wolf).calls, ElementsAre("say attack over"));
    EXPECT_EQ(anim.currentStateName(0), "Locomotion");
    run(1, 0.125f);
    EXPECT_EQ(anim.currentStateName(0), "Turret");
    anim.setTrigger("Reset");
    run(1, 0.125f);
    EXPECT_EQ(anim.currentStateName(0), "Locomotion");
}

TEST_F(AnimatorScene, EachSpawnedDroneDiesOnItsOwn) {
    load("Wolf");
    const SceneTemplate& drone = *get<AllKinds>(*scene().find("spawner")).prefab;
    SceneObject& a = scene().spawn(drone, {0, 0, 0}, Quat::identity());
    SceneObject& b = scene().spawn(drone, {5, 0, 0}, Quat::identity());
    run(1, 0.125f);
    for (SceneObject* d : {&a, &b}) EXPECT_EQ(get<Animator>(*d).currentStateName(0), "Attack");

    Animator& dying = get<Animator>(a);
    dying.setBool("Death1", true);
    dying.setBool("Attacking", false);
    dying.setTrigger("Death");
    get<Animator>(b).setTrigger("Hit");
    run(1, 0.125f);
    EXPECT_EQ(dying.currentStateName(0), "Death");
    EXPECT_EQ(get<Animator>(b).currentStateName(0), "Hit");
    run(8, 0.125f);
    // The call must land on the Receiver of the drone that died, though both drones come from one
    // template.
    EXPECT_THAT(get<Receiver>(a).calls, ElementsAre("say dead"));
    EXPECT_TRUE(get<Receiver>(b).calls.empty());
    EXPECT_EQ(get<Animator>(b).currentStateName(0), "Attack");
}

TEST_F(AnimatorScene, AuthoringFaultsNameTheObjectAndField) {
    load("MissingState");
    std::vector<std::string> errors;
    for (const auto& e : traced("error")) errors.push_back(e["value"]);
    // The whole list is compared, so a second error would fail too.
    EXPECT_THAT(errors,
                ElementsAre("object \"drone\", field \"Animator.layers[0].transitions[0].to\": no state "
                            "\"Dead\" in layer \"Base\"; the animator is switched off"));
}

// Unlike a missing state, an unknown test name stops the build itself, so start() is not reached.
TEST_F(AnimatorScene, AnUnknownTestFailsTheLoad) {
    try {
        loader_.build(scene(), loader_.read("UnknownTest"));
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("UnknownTest.json: object \"drone\", field "
                                        "\"Animator.layers[0].transitions[0].conditions[0].test\""));
        EXPECT_THAT(e.what(), HasSubstr("equal"));
    }
}

}  // namespace
}  // namespace qb::test
