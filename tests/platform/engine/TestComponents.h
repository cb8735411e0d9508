#pragma once
// Component types the scene-file and scene-manager tests author in their JSON fixtures.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace qb {
namespace test {
enum class Mode { Idle, Patrol, Chase };
}  // namespace test

template <>
struct EnumNames<test::Mode> {
    static std::vector<std::string> get() { return {"Idle", "Patrol", "Chase"}; }
};

namespace test {

// What the lifecycle callbacks and operations of the test components did, in order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Takes every kind of operation a binding can call, and notes each call.
class Receiver : public Component {
public:
    static void describe(TypeInfo<Receiver>& t) {
        t.field("id", &Receiver::id);
        t.reading("callCount", &Receiver::callCount);
        t.op("ping", &Receiver::ping);
        t.op("setCount", &Receiver::setCount);
        t.op("setPair", &Receiver::setPair);
        t.op("say", &Receiver::say);
        t.op("pick", &Receiver::pick);
        t.op("countdown", &Receiver::countdown);
    }

    int callCount() const { return static_cast<int>(calls.size()); }
    void ping() { calls.push_back("ping"); }
    void setCount(int n) { calls.push_back("setCount " + std::to_string(n)); }
    void setPair(float f, bool b) {
        calls.push_back("setPair " + std::to_string(f) + (b ? " true" : " false"));
    }
    void say(const std::string& s) { calls.push_back("say " + s); }
    void pick(SceneObject* o) { calls.push_back("pick " + (o ? o->path() : std::string("null"))); }
    // One tick a frame, from n down to 1.
    Sequence countdown(int n) {
        for (int i = n; i > 0; --i) {
            calls.push_back("tick " + std::to_string(i));
            co_await nextFrame();
        }
    }

    int id = 0;
    std::vector<std::string> calls;
};

// A second type on the same object, so references can pick one by #Type.
class LoudReceiver : public Receiver {
public:
    static void describe(TypeInfo<LoudReceiver>& t) { t.inherit(registry().of<Receiver>()); }
};

// A nested record, authored as a JSON object.
struct Waypoint {
    static void describe(TypeInfo<Waypoint>& t) {
        t.field("label", &Waypoint::label);
        t.field("at", &Waypoint::at);
        t.field("wait", &Waypoint::wait);
        t.field("onArrive", &Waypoint::onArrive);
    }
    std::string label;
    SceneObject* at = nullptr;
    float wait = 0;
    std::vector<Binding> onArrive;
};

// One authored field of every kind the registry knows. The defaults of the lists show whether an
// authored list replaces them.
class AllKinds : public Component {
public:
    static void describe(TypeInfo<AllKinds>& t) {
        t.field("count", &AllKinds::count);
        t.field("speed", &AllKinds::speed);
        t.field("flag", &AllKinds::flag);
        t.field("label", &AllKinds::label);
        t.field("offset", &AllKinds::offset);
        t.field("tint", &AllKinds::tint);
        t.field("mode", &AllKinds::mode);
        t.field("target", &AllKinds::target).optional();
        t.field("receiver", &AllKinds::receiver);
        t.field("prefab", &AllKinds::prefab);
        t.field("objects", &AllKinds::objects);
        t.field("receivers", &AllKinds::receivers);
        t.field("ints", &AllKinds::ints);
        t.field("floats", &AllKinds::floats);
        t.field("strings", &AllKinds::strings);
        t.field("points", &AllKinds::points);
        t.field("home", &AllKinds::home);
        t.field("route", &AllKinds::route);
        t.field("onPress", &AllKinds::onPress);
    }

    int count = -1;
    float speed = -1;
    bool flag = false;
    std::string label = "unset";
    Vec3 offset;
    Color tint{0, 0, 0, 0};
    Mode mode = Mode::Idle;
    SceneObject* target = nullptr;
    Receiver* receiver = nullptr;
    const SceneTemplate* prefab = nullptr;
    std::vector<SceneObject*> objects;
    std::vector<Receiver*> receivers;
    std::vector<int> ints{9, 9};
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<Vec3> points;
    Waypoint home;
    std::vector<Waypoint> route{Waypoint{"default", nullptr, 0, {}}};
    std::vector<Binding> onPress;
};

// Notes its lifecycle in the journal as "<object>.<callback>". Awake also notes what of the scene
// it can already see; OnDestroy counts its visits in the stored settings.
class Witness : public Component {
public:
    static void describe(TypeInfo<Witness>& t) {
        t.field("peer", &Witness::peer).optional();
        t.field("visitsKey", &Witness::visitsKey);
        t.field("loadOnUpdate", &Witness::loadOnUpdate);
    }

    void Awake() override {
        std::string seen = note("Awake");
        if (peer) seen += " peer=" + peer->name() + (peer->getComponent<Receiver>() ? "+Receiver" : "");
        if (!visitsKey.empty()) seen += " visits=" + std::to_string(engine().prefs().getInt(visitsKey));
        journal().back() = seen;
    }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override {
        note("Update");
        if (!loadOnUpdate.empty()) engine().scenes().loadScene(loadOnUpdate);
    }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (!visitsKey.empty()) engine().prefs().setInt(visitsKey, engine().prefs().getInt(visitsKey) + 1);
    }

    SceneObject* peer = nullptr;
    std::string visitsKey;
    std::string loadOnUpdate;

private:
    std::string note(const char* what) {
        journal().push_back(object().name() + "." + what);
        return journal().back();
    }
};

// Registers the types above once per test run.
inline void registerTestComponents() {
    static const bool done = [] {
        Registry& r = registry();
        r.add<Receiver>("Receiver");
        r.add<LoudReceiver>("LoudReceiver");
        r.add<AllKinds>("AllKinds");
        r.add<Witness>("Witness");
        return true;
    }();
    (void)done;
}

}  // namespace test
}  // namespace qb
