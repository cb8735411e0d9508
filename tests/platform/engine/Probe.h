#pragma once
// A component that writes each lifecycle callback it receives into one shared journal, as
// "<object>.<callback>", and can run a test's own code inside any of them.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace qb::test {

class Probe : public Component {
public:
    static void describe(TypeInfo<Probe>& t) {
        t.field("label", &Probe::label);
        t.op("ping", &Probe::ping);
    }
    explicit Probe(std::string label_ = "") : label(std::move(label_)) {}

    // Cleared by the engine fixture before each test.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }

    // Written in place of the object's name when set, to tell two probes on one object apart.
    std::string label;
    // By callback name ("Update"): runs right after the callback is written down.
    std::map<std::string, std::function<void(Probe&)>, std::less<>> on;
    // Per-frame callbacks are written down only while this is set.
    bool journalSteps = true;

    void ping() { note("ping"); }

    void Awake() override { fire("Awake"); }
    void OnEnable() override { fire("OnEnable"); }
    void Start() override { fire("Start"); }
    void FixedUpdate() override { fire("FixedUpdate", true); }
    void Update() override { fire("Update", true); }
    void LateUpdate() override { fire("LateUpdate", true); }
    void OnDisable() override { fire("OnDisable"); }
    void OnDestroy() override { fire("OnDestroy"); }

    void note(const std::string& what) {
        journal().push_back((label.empty() ? object().name() : label) + "." + what);
    }

private:
    void fire(const std::string& what, bool step = false) {
        if (!step || journalSteps) note(what);
        if (auto it = on.find(what); it != on.end()) it->second(*this);
    }
};

}  // namespace qb::test
