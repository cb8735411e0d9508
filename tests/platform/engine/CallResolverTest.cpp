// Names become calls on one road: what a binding and a script's call both go through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/engine/CallResolver.h"
#include "platform/engine/FieldKinds.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// Builds a small scene and drives CallResolver with text targets, operation names and JSON
// arguments. The constructor creates the objects and starts the scene, and most tests then go
// through call(), which resolves the names, fires the binding and returns one string: the
// receiver's newest record, or the CallError's text after "error: ". Success and failure can
// therefore be compared in the same way. The tests of fields and of subtrees use the resolver
// directly, since they need what it returns or the bare error text.
class CallResolverTest : public EngineFixture {
protected:
    CallResolverTest() {
        registerTestComponents();
        SceneObject& root = object("Root");
        SceneObject& off = object("off", &root);
        // This receiver is created before the active one, so a search by type that ignored
        // activity would meet it first.
        off.setAuthoredActive(false);
        off.addComponent<Receiver>();
        SceneObject& r = object("r", &root);
        receiver = &r.addComponent<Receiver>();
        // A second component on the same object takes the same operations, so a target without
        // #Type has two candidates here.
        loud = &r.addComponent<LoudReceiver>();
        // The two twins make the bare name ambiguous in the scene, yet unique under "a" alone.
        object("twin", &object("a", &root));
        object("twin", &object("b", &root));
        object("empty", &root);
        // Ownership of the scene moves to the engine but the scene itself stays put, so receiver
        // and loud remain valid.
        start();
    }
    // The call made, or the error it gave.
    std::string call(const std::string& target, const std::string& op, const char* args = "[]") {
        try {
            Binding b = CallResolver(scene()).call(target, op, json::parse(args));
            b.fire();
            // The cast is unchecked: it holds because each target that resolves in these tests is
            // a Receiver or derives from it.
            Receiver& r = static_cast<Receiver&>(*b.target);
            // The prefix comes from comparing addresses, which tells apart two components of one
            // object. Only the last record is read, as earlier calls in the same test leave theirs
            // behind.
            return (&r == loud ? "loud " : "") + (r.calls.empty() ? std::string("started") : r.calls.back());
        } catch (const CallError& e) {
            return std::string("error: ") + e.what();
        }
    }
    Receiver* receiver;
    Receiver* loud;
};

TEST_F(CallResolverTest, EveryTargetFormFindsItsComponent) {
    EXPECT_EQ(call("@Root/r#Receiver", "ping"), "ping");
    EXPECT_EQ(call("@r#LoudReceiver", "ping"), "loud ping");
    EXPECT_EQ(call("@Root/r", "ping"), "ping") << "without #Type the first component that has it";
    EXPECT_EQ(call("LoudReceiver", "ping"), "loud ping");
    // A type names the first active one: the receiver under the inactive object is passed over.
    EXPECT_EQ(call("Receiver", "ping"), "ping");
    // No component type is called "r", so the plain word is taken as an object's name.
    EXPECT_EQ(call("r", "ping"), "ping");
}

TEST_F(CallResolverTest, AReadOnlyFieldReadsTheComponentAsItIsNow) {
    const CallResolver::Field f = CallResolver::field(receiver->object(), "Receiver.callCount");
    ASSERT_TRUE(f.info->readOnly);
    // Access runs again at each read, so the second read sees the calls made in between.
    auto read = [&] { return FieldKinds::write(*f.info, f.info->access(static_cast<void*>(f.component))); };
    const int before = read().get<int>();
    call("@Root/r#Receiver", "ping");
    call("@Root/r#Receiver", "setCount", "[3]");
    // Each of the two calls adds one; the 3 passed to setCount is not added to callCount.
    EXPECT_EQ(read(), before + 2);
}

TEST_F(CallResolverTest, OneRuleForArguments) {
    struct Case {
        const char* op;
        const char* args;
        // Some expected texts are joined at run time, so the case must own its string.
        std::string result;
    };
    const std::string setCount = "argument 1 of \"setCount(integer)\" has the wrong type: ";
    // An integer may be written 2.0 but not 2.5, and must fit 32 bits: -2147483648 passes,
    // 3000000000 does not. Nothing is converted between numbers, strings and bools, so 1 is
    // refused as a bool. Arguments are counted from 1 in the errors.
    const Case cases[] = {
        {"setCount", "[2]", "setCount 2"},
        {"setCount", "[2.0]", "setCount 2"},
        {"setCount", "[-2147483648]", "setCount -2147483648"},
        {"setCount", "[2.5]", "error: " + setCount + "2.5; it must be an integer"},
        {"setCount", "[3000000000]", "error: " + setCount + "3000000000; it must be an integer"},
        {"setCount", "[3e9]", "error: " + setCount + "3000000000.0; it must be an integer"},
        {"setCount", "[\"2\"]", "error: " + setCount + "\"2\"; it must be an integer"},
        {"setCount", "[true]", "error: " + setCount + "true; it must be an integer"},
        {"setCount", "[[1]]", "error: " + setCount + "an array; it must be an integer"},
        {"setPair", "[1, true]", "setPair 1.000000 true"},
        {"setPair", "[0.5, 1]",
         "error: argument 2 of \"setPair(number, bool)\" has the wrong type: 1; it must be a bool"},
        {"say", "[\"hi\"]", "say hi"},
        {"pick", "[\"@Root/empty\"]", "pick Root/empty"},
        {"pick", "[null]", "pick null"},
        {"pick", "[\"@Root/r#Receiver\"]",
         "error: argument 1 of \"pick(object reference)\" has the wrong type: \"@Root/r#Receiver\"; it must "
         "be "
         "\"@object\" or null"},
        {"pick", "[\"@ghost\"]", "error: argument 1: no object \"@ghost\" in scene \"Test\""},
        {"setCount", "[]", "error: \"setCount(integer)\" takes 1 argument, given 0"},
        {"ping", "[1]", "error: \"ping()\" takes 0 arguments, given 1"},
        {"countdown", "[2]", "tick 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.args);
        EXPECT_EQ(call("@Root/r#Receiver", c.op, c.args), c.result);
    }
}

TEST_F(CallResolverTest, ErrorsSayWhatWasAskedAndWhatExists) {
    // The messages list operations in this order with their signatures, so a change to Receiver's
    // operations must be repeated here.
    const std::string ops =
        "ping(), setCount(integer), setPair(number, bool), say(string), pick(object reference), "
        "countdown(integer)";
    EXPECT_EQ(call("Receiver", "nope"),
              "error: operation \"nope\" does not exist on Receiver; it has: " + ops);
    EXPECT_EQ(call("@Root/r#Receiver", "nope"),
              "error: operation \"nope\" does not exist on Receiver; it has: " + ops);
    EXPECT_EQ(call("@Root/r", "nope"), "error: no operation \"nope\" on \"@Root/r\"; it has: Receiver (" +
                                           ops + "), LoudReceiver (" + ops + ")");
    EXPECT_EQ(call("@Root/empty#Receiver", "ping"), "error: \"@Root/empty\" has no Receiver");
    // Witness is a known type that this object lacks, hence a different error from the unknown
    // "Nope" below.
    EXPECT_EQ(call("@Root/r#Witness", "ping"),
              "error: \"@Root/r\" has no Witness; it has: Receiver, LoudReceiver");
    EXPECT_EQ(call("@Root/r#Nope", "ping"), "error: unknown component type \"Nope\"");
    EXPECT_EQ(call("@twin", "ping"), "error: \"@twin\" names several objects in scene \"Test\"; use a path");
    EXPECT_EQ(call("@Root/ghost", "ping"), "error: no object \"@Root/ghost\" in scene \"Test\"");
    EXPECT_EQ(call("Witness", "ping"), "error: no active Witness in scene \"Test\"");
    EXPECT_EQ(call("ghost", "ping"),
              "error: unknown component type \"ghost\", and no object of that name in scene \"Test\"");
}

TEST_F(CallResolverTest, AMisspeltNameSuggestsTheClosestOnes) {
    EXPECT_EQ(call("@Root/emtpy", "ping"),
              "error: no object \"@Root/emtpy\" in scene \"Test\"; did you mean \"empty\"?");
    EXPECT_EQ(call("@Root/r#Reciever", "ping"),
              "error: unknown component type \"Reciever\"; did you mean \"Receiver\"?");
    // One letter too many still finds Receiver, while LoudReceiver is too far off to be offered.
    EXPECT_EQ(call("Receivers", "ping"),
              "error: unknown component type \"Receivers\", and no object of that name in scene \"Test\"; "
              "did you mean \"Receiver\"?");
    EXPECT_EQ(call("twim", "ping"),
              "error: unknown component type \"twim\", and no object of that name in scene \"Test\"; "
              "did you mean \"twin\"?")
        << "a name two objects bear is suggested once";
    Receiver& r = *receiver;
    try {
        CallResolver::field(r.object(), "Receiver.cuont");
        ADD_FAILURE() << "an unknown field resolved";
    } catch (const CallError& e) {
        // Only the opening is compared, so the list of fields can grow without breaking the test.
        EXPECT_THAT(e.what(), testing::StartsWith("Receiver has no field \"cuont\"; it has: "));
    }
}

TEST_F(CallResolverTest, InASubtreeNamesStayInsideIt) {
    SceneObject& a = *scene().find("Root/a");
    CallResolver inside(scene(), &a);
    // Paths start at the subtree's own root, so "@a/twin" needs no "Root" before it.
    EXPECT_EQ(inside.reference("@a/twin").object, scene().find("Root/a/twin"));
    EXPECT_EQ(inside.reference("@twin").object, scene().find("Root/a/twin")) << "unique within the subtree";
    try {
        inside.reference("@Root/r");
        ADD_FAILURE() << "a name outside the subtree resolved";
    } catch (const CallError& e) {
        // Root/r does exist in the scene, so only the limit to the subtree can refuse it; the
        // message names the subtree's root instead of the scene.
        EXPECT_STREQ(e.what(), "no object \"@Root/r\" in template \"a\"");
    }
}

}  // namespace
}  // namespace qb::test
