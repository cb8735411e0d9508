// Every field kind writes back what it read: the writers are what probes and the docs show, so a
// field read from a scene file must come out as the file would say it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// Loads a scene through a real engine and compares each field of one component with the JSON
// expected for it, so reading and writing are tested together.
TEST(FieldKinds, EveryKindWritesWhatTheSceneFileSays) {
    registerTestComponents();
    // Declared before the engine so that it is destroyed after it; the engine's data folder must
    // outlast the engine.
    TempDir data;
    EngineOptions o;
    // Assets are read from the test data, while whatever the engine writes goes to the temporary
    // folder.
    o.assetsDir = std::filesystem::path(QB_TEST_DIR) / "data/scenes-loader";
    o.dataDir = data.path();
    o.traceToMemory = true;
    o.quietLog = true;
    Engine engine(o);
    engine.scenes().loadNow("Showcase");
    AllKinds& k = *engine.scene()->find("kinds")->getComponent<AllKinds>();
    // As Showcase.json authors them, with references as full paths and the colour's alpha filled in.
    const json expected = json::parse(R"({
        "count": -7, "speed": 2.5, "flag": true, "label": "hello", "offset": [1, -2, 3.5],
        "tint": [0.25, 0.5, 0.75, 1], "mode": "Chase",
        "target": "@World/gate", "receiver": "@World/pair#Receiver", "prefab": "template:Bee",
        "objects": ["@World/gate", null, "@World/level1/spawnPoint", "@twins/holder/twin"],
        "receivers": ["@World/pair#LoudReceiver", null, "@World/gate#Receiver"],
        "ints": [3, 1, 2], "floats": [1, 2.5], "strings": ["b", "a"], "points": [[1, 2, 3], [4, 5, 6]],
        "home": {"label": "start", "at": "@World/gate", "wait": 0.5, "onArrive": []},
        "route": [
            {"label": "a", "at": "@World/level1/spawnPoint", "wait": 0, "onArrive": []},
            {"label": "b", "at": "@World/gate", "wait": 2,
             "onArrive": [{"target": "@World/gate#Receiver", "op": "say", "args": ["arrived"]}]},
            {"label": "c", "at": "@World/level1/prop", "wait": 0, "onArrive": []},
            {"label": "d", "at": null, "wait": 0, "onArrive": []}
        ],
        "onPress": [
            {"target": "@World/gate#Receiver", "op": "ping", "args": []},
            {"target": "@World/gate#Receiver", "op": "setCount", "args": [5]},
            {"target": "@World/gate#Receiver", "op": "setPair", "args": [0.5, true]},
            {"target": "@World/gate#Receiver", "op": "say", "args": ["hi"]},
            {"target": "@World/gate#Receiver", "op": "pick", "args": ["@World/level1/spawnPoint"]},
            {"target": "@World/gate#Receiver", "op": "pick", "args": [null]},
            {"target": "@World/pair#LoudReceiver", "op": "setCount", "args": [8]},
            {"target": "@World/gate#Receiver", "op": "countdown", "args": [2]}
        ]
    })");
    const TypeInfoBase& type = registry().of<AllKinds>();
    // Equal counts together with at(), which throws on a missing name, make the check work both
    // ways: a field added to AllKinds without an expected value fails, and so does an expected
    // value without a field.
    ASSERT_EQ(type.fields.size(), expected.size());
    for (const FieldInfo& f : type.fields) {
        SCOPED_TRACE(f.name);
        // access turns the untyped component pointer into the address of this field. The
        // comparison goes by value, so an expected 1 equals a written 1.0 and the order of keys
        // does not matter.
        EXPECT_EQ(FieldKinds::write(f, f.access(static_cast<void*>(&k))), expected.at(f.name));
    }
}

// 0.3f widened to double would print as 0.30000001192092896, so the writer has to pick the
// shortest decimal that still reads back as the same float.
TEST(FieldKinds, FloatsAreWrittenAsTheirShortestDecimal) {
    registerTestComponents();
    AllKinds k;
    k.speed = 0.3f;
    k.floats = {0.1f, 1e-7f, 16777216.0f};
    const TypeInfoBase& type = registry().of<AllKinds>();
    // The dumped text is compared because json equality would not show how a number is spelled.
    // 16777216.0 keeps its ".0", so it still reads as a float.
    EXPECT_EQ(FieldKinds::write(*type.field("speed"), &k.speed).dump(), "0.3");
    EXPECT_EQ(FieldKinds::write(*type.field("floats"), &k.floats).dump(), "[0.1,1e-07,16777216.0]");
}

}  // namespace
}  // namespace qb::test
