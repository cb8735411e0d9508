/*
 * Keeps axes and keys in two lists where a name's index is its id. Looking up an unknown name adds
 * it, and entries are never removed, so an id stays valid.
 */
#include "platform/engine/Input.h"

namespace qb {

Input::Id Input::axisId(std::string_view name) {
    for (size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<Id>(i);
    axes_.push_back({std::string(name), 0});
    return static_cast<Id>(axes_.size() - 1);
}

Input::Id Input::keyId(std::string_view name) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].name == name) return static_cast<Id>(i);
    keys_.push_back({std::string(name)});
    return static_cast<Id>(keys_.size() - 1);
}

void Input::setKey(Id id, bool held) {
    Key& k = keys_[id];
    // Edges are set here but not reset, so a press and release before endFrame leave both down and
    // up true.
    if (held && !k.held) k.down = true;
    if (!held && k.held) k.up = true;
    k.held = held;
}

void Input::endFrame() {
    for (Key& k : keys_) k.down = k.up = false;
}

void Input::clearAll() {
    for (Axis& a : axes_) a.value = 0;
    for (Key& k : keys_) k.held = k.down = k.up = false;
}

}  // namespace qb
