#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}
const Time& Component::time() const {
    return engine().time();
}

void Component::setLive(bool on) {
    live_ = on;
    if (!started_) object_->scene().liveUnstarted_ += on ? 1 : -1;
}

void Component::markStarted() {
    // Only a live component starts.
    started_ = true;
    --object_->scene().liveUnstarted_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Inside Awake the component is not live yet: switching it off there owes no OnDisable.
    if (!awoken_ || destroyed_ || !object_->activeInHierarchy() || live_ == on) return;
    setLive(on);
    if (on)
        OnEnable();
    else
        OnDisable();
}

void Component::startSequence(std::string_view name, Sequence seq) {
    // Deactivation is what stops sequences; one started on an inactive object would outlive that rule.
    if (!object_->activeInHierarchy()) {
        engine().log().error("startSequence: \"" + std::string(name) + "\" not started, object \"" +
                             object_->path() + "\" is inactive");
        return;
    }
    scene().scheduler().start(*this, name, std::move(seq));
}
void Component::stopSequence(std::string_view name) {
    scene().scheduler().stop(*this, name);
}
void Component::stopAllSequences() {
    scene().scheduler().stopAll(*this);
}
bool Component::isSequenceRunning(std::string_view name) const {
    return scene().scheduler().isRunning(*this, name);
}

void Component::invoke(std::string_view op, float delaySeconds) {
    const OpInfo* info = type_ ? type_->op(op) : nullptr;
    // A delayed call carries no arguments, so an operation that takes some is refused with a log
    // line, as is an unknown name or a component without type information.
    if (!info || !info->params.empty()) {
        engine().log().error(std::string("invoke: ") + (type_ ? type_->name : "component") +
                             " has no operation without arguments named '" + std::string(op) + "'");
        return;
    }
    scene().scheduler().invoke(*this, *info, delaySeconds);
}
void Component::cancelInvoke() {
    scene().scheduler().cancelInvoke(*this);
}
void Component::cancelInvoke(std::string_view op) {
    scene().scheduler().cancelInvoke(*this, op);
}
bool Component::isInvoking(std::string_view op) const {
    return scene().scheduler().isInvoking(*this, op);
}

}  // namespace qb
