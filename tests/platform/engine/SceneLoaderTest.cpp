/*
 * Loads scenes through Engine and SceneLoader and checks two sides: a good file yields objects,
 * fields, references and bindings as written, and a bad one is refused with a one-line SceneError.
 * ShowcaseScene loads its scene in the constructor, so its tests start from a built tree and look
 * things up by path. BadSceneFile writes a row of kBadCases as scenes/Bad.json into a fresh assets
 * folder, tries to load it and compares the error with the row's fragments. The row helpers nest,
 * from inScene to onBox to kinds, so a row spells out little more than the JSON it is about. Both
 * suites keep the engine's trace in memory, where spawn and start events can be looked up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::AllKinds;
using test::LoudReceiver;
using test::Mode;
using test::Receiver;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Assets and data are separate folders, so the Showcase files can be read from the test tree while
// the engine's data goes to a temporary one. The caller must keep data alive longer than the
// engine, since only its path is handed over. Without traceToMemory the tests that search
// trace().memory() would have no text to look at.
EngineOptions optionsFor(const fs::path& assets, const TempDir& data) {
    EngineOptions o;
    o.assetsDir = assets;
    o.dataDir = data.path();
    o.traceToMemory = true;
    o.quietLog = true;
    return o;
}

// Compares each axis with a tolerance of 1e-4, because angles and transformed points go through
// float arithmetic and need not come back bit for bit. Fields that are only copied from the file
// are compared exactly elsewhere.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The Showcase scene authors every field kind, includes and a template; see tests/data/scenes-loader.
class ShowcaseScene : public ::testing::Test {
protected:
    ShowcaseScene() {
        // Must come before the load: a component type the loader does not know by name is an
        // error, as the "unknown component type" row shows. A failure in loadNow throws out of the
        // constructor, so the test fails before its body runs.
        test::registerTestComponents();
        engine_.scenes().loadNow("Showcase");
    }

    // Throws on a path that leads nowhere, which gtest reports as a failure of that one test; a
    // null pointer handed on from here would crash the whole run. The message carries the path
    // that was asked for.
    SceneObject& obj(std::string_view path) {
        SceneObject* o = engine_.scene()->find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // Returns the index-th T found on the object or below it. Passing true brings in inactive
    // objects too, which the lookup on the inactive "panel" depends on. Asking for a base type
    // also finds derived ones, so on "World/pair" index 0 of Receiver is the plain one, while
    // asking for LoudReceiver goes straight to the derived one. An index past the end throws, just
    // as a bad path does in obj.
    template <class T>
    T& component(std::string_view path, size_t index = 0) {
        std::vector<T*> all;
        obj(path).getComponentsInChildren(all, true);
        if (index >= all.size()) throw std::runtime_error("no such component on " + std::string(path));
        return *all[index];
    }

    // Declared before engine_, because the engine's options take this folder's path. Destruction
    // runs in reverse, so the engine is gone before the folder is deleted.
    TempDir data_;
    Engine engine_{optionsFor(fs::path(QB_TEST_DIR) / "data/scenes-loader", data_)};
};

TEST_F(ShowcaseScene, ObjectKeysAreApplied) {
    SceneObject& world = obj("World");
    EXPECT_EQ(world.tag(), "Respawn");
    EXPECT_EQ(world.layer(), 4);
    expectNear(world.localPosition(), {1, 2, 3});
    expectNear(world.localEulerAngles(), {0, 90, 0});
    expectNear(world.localScale(), {2, 2, 2});
    EXPECT_TRUE(world.activeInHierarchy());

    // The panel is inactive and its Receiver is disabled, yet the Receiver can be found and its id
    // is 4: loading fills in fields whatever the active state.
    SceneObject& panel = obj("panel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.layer(), 5);
    EXPECT_EQ(panel.tag(), "Untagged");
    Receiver& hidden = component<Receiver>("panel");
    EXPECT_EQ(hidden.id, 4);
    EXPECT_FALSE(hidden.enabled());
    EXPECT_FALSE(hidden.isActiveAndEnabled());
}

TEST_F(ShowcaseScene, EveryFieldKindIsSetAsAuthored) {
    AllKinds& k = component<AllKinds>("kinds");
    SceneObject& gate = obj("World/gate");
    Receiver& pairFirst = component<Receiver>("World/pair", 0);
    // Held as a Receiver& although the object is a LoudReceiver, so that its address has the same
    // type as the elements of k.receivers.
    Receiver& pairLoud = component<LoudReceiver>("World/pair");
    EXPECT_EQ(k.count, -7);
    EXPECT_FLOAT_EQ(k.speed, 2.5f);
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.label, "hello");
    EXPECT_EQ(k.offset, Vec3(1, -2, 3.5f));
    EXPECT_EQ(k.tint, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(k.mode, Mode::Chase);
    // Compares addresses, not names: a reference must point at the live object in this scene.
    EXPECT_EQ(k.target, &gate);
    EXPECT_EQ(k.receiver, &pairFirst) << "without #Type the first matching component";
    // Looking the template up again must give the same address the field holds, so a template is
    // loaded once and then shared by all who name it.
    EXPECT_EQ(k.prefab, &engine_.scenes().loader().templateNamed("Bee", engine_));
    // The null in second place keeps its slot, so the elements after it do not move up. The lists
    // are matched in full and in order; ints comes back as 3, 1, 2 and strings as "b", "a",
    // neither of them sorted.
    EXPECT_THAT(k.objects,
                ElementsAre(&gate, nullptr, &obj("World/level1/spawnPoint"), &obj("twins/holder/twin")));
    EXPECT_THAT(k.receivers, ElementsAre(&pairLoud, nullptr, &component<Receiver>("World/gate")));
    EXPECT_THAT(k.ints, ElementsAre(3, 1, 2));
    EXPECT_THAT(k.floats, ElementsAre(1.0f, 2.5f));
    EXPECT_THAT(k.strings, ElementsAre("b", "a"));
    EXPECT_THAT(k.points, ElementsAre(Vec3(1, 2, 3), Vec3(4, 5, 6)));
    EXPECT_EQ(k.home.label, "start");
    EXPECT_EQ(k.home.at, &gate);
    EXPECT_FLOAT_EQ(k.home.wait, 0.5f);

    // Four records, each with a reference: the list grows while it is read.
    ASSERT_EQ(k.route.size(), 4u);
    std::vector<std::string> labels;
    std::vector<SceneObject*> at;
    for (const test::Waypoint& w : k.route) {
        labels.push_back(w.label);
        at.push_back(w.at);
    }
    EXPECT_THAT(labels, ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(at, ElementsAre(&obj("World/level1/spawnPoint"), &gate, &obj("World/level1/prop"), nullptr));
    EXPECT_FLOAT_EQ(k.route[1].wait, 2);
    ASSERT_EQ(k.route[1].onArrive.size(), 1u);
    // Fires a binding that sits inside a record inside a list. The gate's calls then hold exactly
    // this one entry, which shows that the target was resolved to the live component and also that
    // loading fired nothing by itself.
    k.route[1].onArrive[0].fire();
    EXPECT_THAT(component<Receiver>("World/gate").calls, ElementsAre("say arrived"));
}

TEST_F(ShowcaseScene, NumbersBareNamesAndEmptyListsOnAnotherComponent) {
    // The object carries two AllKinds, told apart by index. This first one has authored lists that
    // are empty; the second, below, is disabled and has lists with content.
    AllKinds& byName = component<AllKinds>("byName", 0);
    EXPECT_EQ(byName.target, &obj("World/level1/spawnPoint"));
    EXPECT_EQ(byName.receiver, &component<LoudReceiver>("World/pair"));
    EXPECT_FLOAT_EQ(byName.speed, 3);
    EXPECT_EQ(byName.mode, Mode::Patrol);
    EXPECT_EQ(byName.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(byName.ints.empty()) << "an authored list replaces the default";
    EXPECT_TRUE(byName.route.empty()) << "an authored list replaces the default";
    EXPECT_EQ(byName.count, -1) << "unauthored fields keep their defaults";

    // Shows what the empty lists above have replaced: here ints holds 9, 9 and route holds one
    // record labelled "default". target is null, while receiver is set, as the loader insists that
    // it be.
    AllKinds& off = component<AllKinds>("byName", 1);
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(off.target, nullptr);
    EXPECT_EQ(off.receiver, &component<Receiver>("World/level1/prop"));
    EXPECT_THAT(off.ints, ElementsAre(9, 9));
    ASSERT_EQ(off.route.size(), 1u);
    EXPECT_EQ(off.route[0].label, "default");
}

TEST_F(ShowcaseScene, IncludesAreBuiltInPlace) {
    SceneObject& world = obj("World");
    std::vector<std::string> children;
    for (SceneObject* c : world.children()) children.push_back(c->name());
    // The included tree appears under its own root name, level1, as a child like any other. The
    // full ordered match means that the include neither adds a wrapper object nor drops out of
    // sequence.
    EXPECT_THAT(children, ElementsAre("gate", "pair", "level1"));

    SceneObject& level = obj("World/level1");
    ASSERT_EQ(level.children().size(), 2u);
    EXPECT_EQ(level.children()[0]->name(), "spawnPoint");
    SceneObject& prop = *level.children()[1];
    EXPECT_EQ(prop.name(), "prop");
    EXPECT_EQ(prop.tag(), "Prop");
    EXPECT_EQ(component<Receiver>("World/level1/prop").id, 9);
    // The expected point is worked out by World, which stands at {1, 2, 3}, is turned 90 degrees
    // and is scaled by 2. An included object must therefore pick up the position, rotation and
    // scale of the object it was placed under.
    expectNear(obj("World/level1/spawnPoint").position(), world.transformPoint({0, 1, 10}));
}

TEST_F(ShowcaseScene, BindingsCallTheirOperationsWithTheirArguments) {
    AllKinds& k = component<AllKinds>("kinds");
    Receiver& gate = component<Receiver>("World/gate");
    // Fires in authored order, and the exact list of calls covers an operation without arguments,
    // then integer, number with bool, string, object, null object and the timed sequence. One
    // binding goes to the LoudReceiver on "World/pair" instead, and the plain Receiver beside it
    // must stay untouched.
    for (const Binding& b : k.onPress) b.fire();
    EXPECT_THAT(gate.calls, ElementsAre("ping", "setCount 5", "setPair 0.500000 true", "say hi",
                                        "pick World/level1/spawnPoint", "pick null", "tick 2"));
    EXPECT_THAT(component<LoudReceiver>("World/pair").calls, ElementsAre("setCount 8"));
    EXPECT_TRUE(component<Receiver>("World/pair", 0).calls.empty());

    // The sequence op started a timed sequence of its own name.
    EXPECT_TRUE(gate.isSequenceRunning("countdown"));
    // Starting the sequence already ran it as far as "tick 2", the last call listed above. One
    // frame later it records "tick 1", and the frame after that ends it.
    engine_.frame(1 / 60.0f);
    EXPECT_EQ(gate.calls.back(), "tick 1");
    engine_.frame(1 / 60.0f);
    EXPECT_FALSE(gate.isSequenceRunning("countdown"));
}

TEST_F(ShowcaseScene, SpawnedCopiesReferToTheirOwnChildren) {
    const SceneTemplate& bee = engine_.scenes().loader().templateNamed("Bee", engine_);
    Scene& scene = *engine_.scene();
    // One copy is placed at the top of the scene and one under World, so that both kinds of path
    // and parent are tried with the same template.
    SceneObject& a = scene.spawn(bee, {0, 0, 5}, Quat::identity());
    SceneObject& b = scene.spawn(bee, {10, 0, 0}, Quat::identity(), &obj("World"));
    EXPECT_EQ(b.path(), "World/Bee");
    // Each copy must point into itself. If spawning kept the template's pointers, or shared them
    // between copies, target, receiver and the objects list would compare unequal to this copy's
    // own wing and stinger.
    for (SceneObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy->path());
        SceneObject* wing = copy->child("wing");
        SceneObject* stinger = copy->child("stinger");
        // Stops here if a child is missing, because the lines below dereference stinger.
        ASSERT_TRUE(wing && stinger);
        AllKinds& k = *copy->getComponent<AllKinds>();
        EXPECT_TRUE(k.isActiveAndEnabled());
        EXPECT_EQ(copy->tag(), "Enemy");
        EXPECT_EQ(k.target, wing);
        EXPECT_EQ(k.receiver, stinger->getComponent<Receiver>());
        EXPECT_THAT(k.objects, ElementsAre(wing, copy, stinger));
        ASSERT_EQ(k.onPress.size(), 1u);
        k.onPress[0].fire();
        // wing->path() differs between the two copies, so the binding's object argument must have
        // been redirected as well, not just its target.
        EXPECT_THAT(stinger->getComponent<Receiver>()->calls, ElementsAre("pick " + wing->path()));
    }
    expectNear(a.position(), {0, 0, 5});
    // World is moved, turned and scaled, yet the copy under it stands at exactly the point given
    // to spawn: the position is taken in world space, not relative to the parent.
    expectNear(b.position(), {10, 0, 0});
    EXPECT_NE(a.child("wing"), b.child("wing"));
    // Three is one wing from the scene plus one in each copy; the template's own wing must not be
    // counted as part of the scene.
    EXPECT_EQ(scene.findAllNamed("wing").size(), 3u) << "the scene's own wing stays apart from the copies'";
    EXPECT_THAT(engine_.trace().memory(), HasSubstr(R"("ev":"spawn","template":"Bee","obj":"Bee")"));
}

TEST_F(ShowcaseScene, ABrokenTemplateFailsAlikeEachTimeItIsNamed) {
    // The second round matters: a first failure must not leave a half-built template behind that a
    // later lookup would hand out as if it were good.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            engine_.scenes().loader().templateNamed("Garbled", engine_);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Garbled.json"));
            EXPECT_THAT(e.what(), HasSubstr("not valid JSON"));
        }
    }
}

TEST_F(ShowcaseScene, TemplateNamesMustBePlainNames) {
    SceneLoader& loader = engine_.scenes().loader();
    // Covers the empty name, dot names, ways out of the folder, a leading, trailing and inner
    // slash, and a backslash. "sub/Bee" would stay inside the folder but is refused too, so the
    // rule is one plain name and not merely a path that stays within.
    for (const char* name : {"", ".", "..", "../scenes/Showcase", "sub/Bee", "/Bee", "Bee/", "..\\Bee"}) {
        SCOPED_TRACE(name);
        try {
            loader.templateNamed(name, engine_);
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            // The name has to appear between quotes exactly as given, so the empty name must show
            // up as a bare pair of quotes.
            EXPECT_THAT(e.what(), HasSubstr("\"" + std::string(name) + "\""));
        }
    }
}

// A scene file that must not load: its text, any further files of the assets folder, and the
// fragments the one-line error must contain.
struct BadCase {
    // Doubles as the test's name once caseName has replaced its punctuation, so two labels must
    // not become equal after that.
    std::string label;
    std::string scene;
    // Pairs of path and text, the path relative to the assets folder and not to scenes/, so a row
    // can also place a template or a file outside scenes/.
    std::vector<std::pair<std::string, std::string>> files;
    // Each must occur in the message. Quotes belong to many of them: "\"Root/box\"" matches only
    // that whole path, not the start of a longer one. A fragment containing ".json" also switches
    // off the default check for Bad.json.
    std::vector<std::string> fragments;
};

// Pastes the text in unchanged between the brackets, so the caller supplies complete JSON objects,
// or deliberately broken ones.
std::string inScene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// A root with a Receiver-and-Witness object "r" to refer to, and "box" holding the component under test.
std::string onBox(const std::string& component) {
    // The fixed names give the rows their addresses: the component under test is always at
    // Root/box, and "@Root/r" is a target that exists and has two component types.
    return inScene(R"({"name": "Root", "children": [
        {"name": "r", "components": [{"type": "Receiver"}, {"type": "Witness"}]},
        {"name": "box", "components": [)" +
                   component + "]}]}");
}

// Takes the inside of a JSON object, without braces: "count": "3" becomes {"type": "AllKinds",
// "count": "3"}. It must not be empty, since a comma precedes it. Rows built this way often leave
// out receiver, which the loader requires, yet expect the complaint to be about the field they do
// give; so a fault in an authored field has to be reported ahead of a missing one.
std::string kinds(const std::string& fields) {
    return onBox(R"({"type": "AllKinds", )" + fields + "}");
}

// Root with "box" holding an AllKinds naming the template Wasp, whose text is given.
BadCase waspCase(std::string label, std::string wasp, std::vector<std::string> fragments) {
    // An error in a template has to name both ends: the scene, object and field that asked for the
    // template, and the template's own file. Bad.json is listed explicitly because the Wasp.json
    // fragment turns off the default check for it.
    fragments.insert(fragments.end(), {"Bad.json", "\"Root/box\"", "\"AllKinds.prefab\"", "Wasp.json"});
    return {std::move(label),
            kinds(R"("prefab": "template:Wasp")"),
            {{"templates/Wasp.json", std::move(wasp)}},
            std::move(fragments)};
}

BadCase includeCase(std::string label, std::string include,
                    std::vector<std::pair<std::string, std::string>> files,
                    std::vector<std::string> fragments) {
    // include is raw JSON placed right after the key, so a row can pass a quoted path, the bare
    // number 3, or a path followed by a further key. The fault is always expected to be reported
    // on Root, the object whose children list holds the include.
    fragments.insert(fragments.end(), {"\"Root\"", "\"include\""});
    return {std::move(label), inScene(R"({"name": "Root", "children": [{"include": )" + include + "}]}"),
            std::move(files), std::move(fragments)};
}

// A valid object on purpose: rows that use it must be refused for the path or the extra key,
// because the content alone would load.
const char* const kOutside = R"({"name": "outside"})";

// One row for each mistake, grouped by the part of the format it breaks. Nested faults are
// addressed by field path with indexes counted from 0, so a bad second element is
// "AllKinds.ints[1]" and a bad field in the second record is "AllKinds.route[1].wait"; binding
// arguments are counted from 1, as in "argument 2" for the 1 given where setPair wants a bool.
// Rows about wrong types show that values are not converted: "3" is no integer and 1 is no bool.
const BadCase kBadCases[] = {
    // Component types and fields.
    {"unknown component type", onBox(R"({"type": "Nope"})"), {}, {"\"Root/box\"", "\"type\"", "Nope"}},
    {"component without type", onBox(R"({"count": 1})"), {}, {"\"Root/box\"", "\"type\""}},
    {"unknown field", kinds(R"("nope": 1)"), {}, {"\"Root/box\"", "\"AllKinds.nope\""}},
    {"read-only field",
     onBox(R"({"type": "Receiver", "callCount": 2})"),
     {},
     {"\"Root/box\"", "\"Receiver.callCount\"", "read-only"}},
    {"int given a string", kinds(R"("count": "3")"), {}, {"\"Root/box\"", "\"AllKinds.count\"", "integer"}},
    {"int given a float", kinds(R"("count": 2.5)"), {}, {"\"Root/box\"", "\"AllKinds.count\"", "integer"}},
    {"int beyond its range", kinds(R"("count": 3000000000)"), {}, {"\"Root/box\"", "\"AllKinds.count\""}},
    {"float given a string", kinds(R"("speed": "fast")"), {}, {"\"Root/box\"", "\"AllKinds.speed\""}},
    {"bool given 1", kinds(R"("flag": 1)"), {}, {"\"Root/box\"", "\"AllKinds.flag\""}},
    {"string given a number", kinds(R"("label": 5)"), {}, {"\"Root/box\"", "\"AllKinds.label\""}},
    {"vec3 of 2 numbers", kinds(R"("offset": [1, 2])"), {}, {"\"Root/box\"", "\"AllKinds.offset\""}},
    {"vec3 with a string", kinds(R"("offset": [1, "2", 3])"), {}, {"\"Root/box\"", "\"AllKinds.offset\""}},
    {"colour of 5", kinds(R"("tint": [1, 1, 1, 1, 1])"), {}, {"\"Root/box\"", "\"AllKinds.tint\""}},
    {"colour of 2", kinds(R"("tint": [1, 1])"), {}, {"\"Root/box\"", "\"AllKinds.tint\""}},
    {"enum name not a member",
     kinds(R"("mode": "Sleep")"),
     {},
     {"\"AllKinds.mode\"", "Sleep", "Idle, Patrol, Chase"}},
    {"enum given its index", kinds(R"("mode": 1)"), {}, {"\"Root/box\"", "\"AllKinds.mode\""}},
    {"array given an object", kinds(R"("ints": {"a": 1})"), {}, {"\"Root/box\"", "\"AllKinds.ints\""}},
    {"int array with a string", kinds(R"("ints": [1, "2"])"), {}, {"\"Root/box\"", "\"AllKinds.ints[1]\""}},
    {"reference array given an object",
     kinds(R"("objects": {})"),
     {},
     {"\"Root/box\"", "\"AllKinds.objects\""}},
    {"vec3 array with a short point", kinds(R"("points": [[1, 2, 3], [1]])"), {}, {"\"AllKinds.points[1]\""}},
    {"record given an array", kinds(R"("home": [1])"), {}, {"\"Root/box\"", "\"AllKinds.home\""}},
    {"record with an unknown field",
     kinds(R"("home": {"nope": 1})"),
     {},
     {"\"Root/box\"", "\"AllKinds.home.nope\""}},
    {"record array element of the wrong type",
     kinds(R"("route": [{"label": "a"}, {"wait": "x"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.route[1].wait\""}},
    {"enabled given a string", kinds(R"("enabled": "no")"), {}, {"\"Root/box\"", "\"AllKinds.enabled\""}},
    {"field name with a line break", kinds(R"("bad\nname": 1)"), {}, {"\"Root/box\"", "AllKinds.bad"}},

    // References.
    {"dangling reference", kinds(R"("target": "@Root/ghost")"), {}, {"\"AllKinds.target\"", "@Root/ghost"}},
    {"dangling bare name",
     kinds(R"("target": "@ghost")"),
     {},
     {"\"Root/box\"", "\"AllKinds.target\"", "@ghost"}},
    {"reference without @", kinds(R"("target": "Root/r")"), {}, {"\"Root/box\"", "\"AllKinds.target\""}},
    {"ambiguous bare name",
     inScene(R"({"name": "Root", "children": [
         {"name": "a", "children": [{"name": "twin"}]}, {"name": "b", "children": [{"name": "twin"}]},
         {"name": "box", "components": [{"type": "AllKinds", "target": "@twin"}]}]})"),
     {},
     {"\"Root/box\"", "\"AllKinds.target\"", "@twin", "several"}},
    {"reference with an unknown #Type",
     kinds(R"("receiver": "@Root/r#Nope")"),
     {},
     {"\"AllKinds.receiver\"", "Nope"}},
    {"#Type that is not the field's type",
     kinds(R"("receiver": "@Root/r#Witness")"),
     {},
     {"\"Root/box\"", "\"AllKinds.receiver\"", "Witness"}},
    {"component reference to an object without one",
     kinds(R"("receiver": "@Root")"),
     {},
     {"\"AllKinds.receiver\""}},
    {"object reference with a #Type", kinds(R"("target": "@Root/r#Receiver")"), {}, {"\"AllKinds.target\""}},
    {"dangling element of a component array",
     kinds(R"("receivers": ["@Root/r", "@Root/none"])"),
     {},
     {"\"Root/box\"", "\"AllKinds.receivers[1]\"", "@Root/none"}},
    {"dangling reference in a record", kinds(R"("home": {"at": "@nowhere"})"), {}, {"\"AllKinds.home.at\""}},
    // Game code uses authored references without testing them: null would load, then crash the game.
    {"required reference left out",
     onBox(R"({"type": "AllKinds"})"),
     {},
     {"\"Root/box\"", "\"AllKinds.receiver\"", "required"}},
    {"null object reference",
     kinds(R"("target": null)"),
     {},
     {"\"Root/box\"", "\"AllKinds.target\"", "null"}},
    {"null component reference",
     kinds(R"("receiver": null)"),
     {},
     {"\"Root/box\"", "\"AllKinds.receiver\"", "null"}},
    {"null reference in a record",
     kinds(R"("home": {"at": null})"),
     {},
     {"\"Root/box\"", "\"AllKinds.home.at\"", "null"}},
    {"null reference in a record list",
     kinds(R"("route": [{"label": "a", "at": null}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.route[0].at\"", "null"}},

    // Templates.
    {"missing template", kinds(R"("prefab": "template:Nowhere")"), {}, {"\"AllKinds.prefab\"", "Nowhere"}},
    {"template without its prefix",
     kinds(R"("prefab": "Wasp")"),
     {},
     {"\"Root/box\"", "\"AllKinds.prefab\""}},
    {"template name leaving templates/",
     kinds(R"("prefab": "template:../scenes/Bad")"),
     {},
     {"\"Root/box\"", "\"AllKinds.prefab\"", "../scenes/Bad"}},
    waspCase("template with a bad field",
             R"({"name": "Wasp", "children": [{"name": "sting", )"
             R"("components": [{"type": "AllKinds", "count": "x"}]}]})",
             {"\"Wasp/sting\"", "\"AllKinds.count\""}),
    waspCase("template referring outside itself",
             R"({"name": "Wasp", "components": [{"type": "AllKinds", "target": "@Root/r"}]})",
             {"\"Wasp\"", "\"AllKinds.target\""}),
    waspCase("template with an include", R"({"name": "Wasp", "children": [{"include": 5}]})",
             {"\"include\""}),
    waspCase("template that is not JSON", R"({"name": "Wasp",)", {"JSON"}),

    // Includes.
    includeCase("missing include file", R"("levels/Missing.json")", {}, {"Bad.json", "levels/Missing.json"}),
    includeCase("include leaving scenes/", R"("../Outside.json")", {{"Outside.json", kOutside}},
                {"../Outside.json"}),
    includeCase("include leaving scenes/ further in", R"("levels/../../Outside.json")",
                {{"Outside.json", kOutside}}, {"levels/../../Outside.json"}),
    includeCase("absolute include path", R"("/Outside.json")", {}, {"/Outside.json"}),
    includeCase("include that is a folder", R"("levels")", {{"scenes/levels/A.json", kOutside}}, {"levels"}),
    includeCase("include that is not a string", "3", {}, {"Bad.json"}),
    includeCase("include with other keys", R"("levels/A.json", "name": "x")",
                {{"scenes/levels/A.json", kOutside}}, {"Bad.json"}),
    {"include of itself",
     inScene(R"({"name": "Root", "children": [{"include": "levels/Loop.json"}]})"),
     {{"scenes/levels/Loop.json", R"({"name": "loop", "children": [{"include": "levels/Loop.json"}]})"}},
     {"Loop.json", "\"Root/loop\"", "\"include\"", "itself"}},
    {"error inside an included file",
     inScene(R"({"name": "Root", "children": [{"include": "levels/Inner.json"}]})"),
     {{"scenes/levels/Inner.json",
       R"({"name": "inner", "components": [{"type": "AllKinds", "count": "x"}]})"}},
     {"Inner.json", "\"Root/inner\"", "\"AllKinds.count\""}},
    {"included file that is not JSON",
     inScene(R"({"name": "Root", "children": [{"include": "levels/Broken.json"}]})"),
     {{"scenes/levels/Broken.json", "{"}},
     {"Broken.json", "JSON"}},

    // Objects.
    {"unknown object key",
     inScene(R"({"name": "Root", "colour": [1, 0, 0]})"),
     {},
     {"\"Root\"", "\"colour\""}},
    {"object without a name",
     inScene(R"({"name": "Root", "children": [{"tag": "x"}]})"),
     {},
     {"\"Root/?\"", "\"name\""}},
    {"name that is not a string", inScene(R"({"name": 5})"), {}, {"\"name\""}},
    {"name with a slash",
     inScene(R"({"name": "Root", "children": [{"name": "a/b"}]})"),
     {},
     {"\"Root/?\"", "a/b"}},
    {"layer out of range", inScene(R"({"name": "Root", "layer": 32})"), {}, {"\"Root\"", "\"layer\""}},
    {"position of 2 numbers",
     inScene(R"({"name": "Root", "position": [1, 2]})"),
     {},
     {"\"Root\"", "\"position\""}},
    {"active given 0", inScene(R"({"name": "Root", "active": 0})"), {}, {"\"Root\"", "\"active\""}},
    {"children that are not an array",
     inScene(R"({"name": "Root", "children": {}})"),
     {},
     {"\"Root\"", "\"children\""}},

    // Bindings.
    {"binding to an operation that does not exist",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "nope"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "nope"}},
    {"binding to an operation not on its #Type",
     kinds(R"("onPress": [{"target": "@Root/r#Witness", "op": "ping"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "ping", "Witness"}},
    {"binding with too few arguments",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "ping"}, {"target": "@Root/r", "op": "setCount"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[1]\"", "setCount(integer)"}},
    {"binding with too many arguments",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "ping", "args": [1]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "ping()"}},
    {"binding with an int given a string",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "setCount", "args": ["3"]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "setCount"}},
    {"binding with a bool given 1",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "setPair", "args": [0.5, 1]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "setPair(number, bool)", "argument 2"}},
    {"binding with a string given a number",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "say", "args": [1]}])"),
     {},
     {"\"Root/box\"", "say"}},
    {"binding with an int argument beyond its range",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "setCount", "args": [-3000000000]}])"),
     {},
     {"\"Root/box\"", "setCount"}},
    {"binding with a dangling object argument",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "pick", "args": ["@ghost"]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "@ghost"}},
    {"binding with an object argument that is not a reference",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "pick", "args": ["ghost"]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "pick"}},
    {"binding with an object argument with a #Type",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "pick", "args": ["@Root/r#Receiver"]}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "pick"}},
    {"binding without a target",
     kinds(R"("onPress": [{"target": null, "op": "ping"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\""}},
    {"binding to a dangling target",
     kinds(R"("onPress": [{"target": "@Root/none", "op": "ping"}])"),
     {},
     {"\"Root/box\"", "\"AllKinds.onPress[0]\"", "@Root/none"}},
    {"binding with an unknown key",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "ping", "delay": 1}])"),
     {},
     {"\"AllKinds.onPress[0]\"", "delay"}},
    {"binding with args that are not an array",
     kinds(R"("onPress": [{"target": "@Root/r", "op": "setCount", "args": 3}])"),
     {},
     {"\"AllKinds.onPress[0]\""}},
    {"binding in a record",
     kinds(R"("home": {"onArrive": [{"target": "@Root/r", "op": "nope"}]})"),
     {},
     {"\"Root/box\"", "\"AllKinds.home.onArrive[0]\"", "nope"}},

    // The file itself.
    {"invalid JSON", R"({"objects": [{"name": "Root",, }]})", {}, {"Bad.json", "JSON"}},
    {"number beyond a double", kinds(R"("speed": 1e400)"), {}, {"\"Root/box\"", "field \"speed\"", "1e400"}},
    {"number beyond a double in an included file",
     inScene(R"({"name": "Root", "children": [{"include": "levels/Inner.json"}]})"),
     {{"scenes/levels/Inner.json",
       R"({"name": "inner", "children": [{"name": "deep", "position": [1, -1e999, 0]}]})"}},
     {"Inner.json", "\"inner/deep\"", "field \"position\"", "1e999"}},
    {"file that is not a scene", "[1, 2]", {}, {"Bad.json"}},
    {"unknown top-level key", R"({"objects": [], "extra": 1})", {}, {"Bad.json", "extra"}},
};

// Has no state of its own; each row gets a separate test, so one wrong message does not hide the
// results of the others.
class BadSceneFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSceneFile, FailsWithOneLineNamingFileObjectAndField) {
    // Without the registration, rows would fail for an unknown component type instead of the fault
    // they describe.
    test::registerTestComponents();
    const BadCase& c = GetParam();
    // Declared before the engine, as is data, so both folders outlast it.
    TempDir assets;
    assets.write("scenes/Bad.json", c.scene);
    // All files are in place before the load starts, since templates and includes are read in the
    // course of it.
    for (const auto& [path, text] : c.files) assets.write(path, text);
    TempDir data;
    Engine engine(optionsFor(assets.path(), data));
    try {
        engine.scenes().loadNow("Bad");
        ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
        const std::string msg = e.what();
        // The row whose field name contains a line break tests this hardest: the name is repeated
        // in the message but must not split it.
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        // The file at fault is Bad.json unless the row names another.
        if (std::none_of(c.fragments.begin(), c.fragments.end(),
                         [](const std::string& f) { return f.find(".json") != std::string::npos; })) {
            // "int given a string", for one, lists no .json fragment, so its message must name
            // Bad.json; the row with a fault inside Inner.json names that file itself and does not
            // come here.
            EXPECT_THAT(msg, HasSubstr("Bad.json"));
        }
        for (const std::string& f : c.fragments) EXPECT_THAT(msg, HasSubstr(f));
    }
    // A refused file leaves no scene behind, not even the part that was built before the fault was
    // met.
    EXPECT_EQ(engine.scene(), nullptr);
    // No start event may be in the trace either, so no component began to run before the whole
    // file was accepted.
    EXPECT_THAT(engine.trace().memory(), Not(HasSubstr(R"("phase":"start")")));
}

// gtest accepts only letters, digits and underscores in these names, so each other character
// becomes one underscore: "vec3 of 2 numbers" turns into "vec3_of_2_numbers", and "reference
// without @" ends in two.
std::string caseName(const ::testing::TestParamInfo<BadCase>& info) {
    std::string out;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char ch : info.param.label) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

// Makes one test for each row, named by caseName, so a single row can be picked with a test
// filter. A new row in the table is taken up without any change here.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BadSceneFile, ::testing::ValuesIn(kBadCases), caseName);

}  // namespace
}  // namespace qb
