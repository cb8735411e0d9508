#pragma once
// Physics scenes built in code: frames of exactly one fixed step (50 Hz), a floor, balls and boxes,
// and a listener that writes each contact or trigger callback down as "<object> <event> <other>".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace qb::test {

class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
    // Runs inside each callback, after it is written down.
    std::function<void(const std::string& event, SceneObject& other)> on;

    void OnCollisionEnter(SceneObject& o) override { note("begin", o); }
    void OnCollisionExit(SceneObject& o) override { note("end", o); }
    void OnTriggerEnter(SceneObject& o) override { note("enter", o); }
    void OnTriggerExit(SceneObject& o) override { note("exit", o); }

private:
    void note(const std::string& event, SceneObject& other) {
        log_.push_back(object().name() + " " + event + " " + other.name());
        if (on) on(event, other);
    }
    std::vector<std::string>& log_;
};

class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;

    // Frames of one fixed step each.
    void steps(int n) { run(n, kStep); }
    PhysicsWorld& physics() { return scene().physics(); }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, parent);
        o.setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // The floor's top is at y = 0.
    SceneObject& floor() { return box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
    SceneObject& trigger(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = box(name, position, size);
        o.getComponent<BoxCollider>()->setTrigger(true);
        return o;
    }
    SceneObject& ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        SceneObject& o = object(name);
        o.setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        o.addComponent<Rigidbody>();
        return o;
    }
    static Rigidbody& body(SceneObject& o) { return *o.getComponent<Rigidbody>(); }
    ContactLog& listen(SceneObject& o) { return o.addComponent<ContactLog>(log_); }

    size_t logged(const std::string& line) const { return std::count(log_.begin(), log_.end(), line); }

    std::vector<std::string> log_;
};

}  // namespace qb::test
