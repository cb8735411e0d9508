/*
 * Checks calling component operations by name and registering component types. The fixture builds
 * an engine and a scene in code, with one Receiver whose `calls` list shows which operations ran
 * and with what arguments. Tests invoke operations through the type description and then read that
 * list. Types have to be registered before a component is made, or it would not find its
 * description.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {
namespace {

using test::Receiver;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A Receiver on an object of a scene built in code.
class Operations : public ::testing::Test {
protected:
    // Before the members: the Receiver below must find its registered description.
    static void SetUpTestSuite() { test::registerTestComponents(); }
    static EngineOptions options(const TempDir& assets, const TempDir& data) {
        EngineOptions o;
        o.assetsDir = assets.path();
        o.dataDir = data.path();
        o.quietLog = true;
        return o;
    }

    // The order of these members matters: the folders must exist before the engine that is given
    // their paths, the engine before the scene, and the scene before the object. Destruction runs
    // in reverse, so the scene goes while its engine is still alive.
    TempDir assets_;
    TempDir data_;
    Engine engine_{options(assets_, data_)};
    Scene scene_{engine_, "code"};
    SceneObject& holder_ = scene_.createObject("holder");
    Receiver& receiver_ = holder_.addComponent<Receiver>();
};

TEST_F(Operations, CallsWithMatchingArgumentsReachTheComponent) {
    scene_.activate();
    const TypeInfoBase& type = *receiver_.type();
    EXPECT_EQ(&type, &registry().of<Receiver>()) << "a component made in code knows its description";
    type.op("ping")->invoke(receiver_, {});
    type.op("setPair")->invoke(receiver_, std::vector<Value>{0.25f, false});
    type.op("say")->invoke(receiver_, std::vector<Value>{std::string("x")});
    type.op("pick")->invoke(receiver_, std::vector<Value>{&holder_});
    // countdown is a sequence: its first step runs inside the call and leaves "tick 1" in the
    // list, while the rest waits, so it still counts as running below.
    type.op("countdown")->invoke(receiver_, std::vector<Value>{1});
    EXPECT_THAT(receiver_.calls,
                ElementsAre("ping", "setPair 0.250000 false", "say x", "pick holder", "tick 1"));
    EXPECT_TRUE(receiver_.isSequenceRunning("countdown"));
}

// Scripts and delayed calls reach operations by name with values from outside; a mismatch is an
// error that names the operation, never a call with missing or misread arguments.
TEST_F(Operations, CallsWithMismatchedArgumentsAreRefused) {
    struct Row {
        const char* op;
        std::vector<Value> args;
        // The error must contain this text, the operation with its parameter types.
        const char* signature;
    };
    const Row rows[] = {
        {"ping", {1}, "ping()"},
        {"setCount", {}, "setCount(integer)"},
        {"setCount", {1.5f}, "setCount(integer)"},
        {"setCount", {1, 2}, "setCount(integer)"},
        {"setPair", {true, 0.5f}, "setPair(number, bool)"},
        {"say", {static_cast<SceneObject*>(nullptr)}, "say(string)"},
        {"pick", {std::string("holder")}, "pick(object reference)"},
        {"countdown", {}, "countdown(integer)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.signature);
        try {
            receiver_.type()->op(row.op)->invoke(receiver_, row.args);
            // Reached only when invoke returned; an exception of another type escapes the catch
            // and fails the test.
            ADD_FAILURE() << "called";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("Receiver"));
            EXPECT_THAT(e.what(), HasSubstr(row.signature));
        }
    }
    // Arguments are checked before the operation runs, so no row may leave a trace.
    EXPECT_TRUE(receiver_.calls.empty());
}

TEST(Registry, RefusesASecondRegistrationOfANameOrAType) {
    // The fixture calls this too. As a second add of a type throws, the helper has to tolerate
    // repeated calls.
    test::registerTestComponents();
    Registry& r = registry();
    const TypeInfoBase* receiver = &r.of<Receiver>();
    // Tried in turn: the same pair again, a known type under a new name, and another known type
    // under a taken name. Afterwards the first registration must stand and "Receiver2" must not be
    // left behind.
    EXPECT_THROW(r.add<Receiver>("Receiver"), std::logic_error);
    EXPECT_THROW(r.add<Receiver>("Receiver2"), std::logic_error);
    EXPECT_THROW(r.add<test::Witness>("Receiver"), std::logic_error);
    EXPECT_EQ(r.find("Receiver"), receiver);
    EXPECT_EQ(&r.of<Receiver>(), receiver);
    EXPECT_EQ(r.find("Receiver2"), nullptr);
    EXPECT_EQ(r.find("Witness"), &r.of<test::Witness>());
}

}  // namespace
}  // namespace qb
