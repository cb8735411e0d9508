/*
 * Routes scripted key and pad commands by table code into the binding router, and keeps scripted
 * axis values as readings handed to the bindings.
 */
#include "app/headless/HeadlessControls.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace qb {

bool HeadlessControls::take(const ScriptPlayer::Command& command) {
    const nlohmann::json& body = command.body;
    const std::string& what = body["do"].get_ref<const std::string&>();
    if (what == "axis") return axis(body);
    const bool isKey = what == "key";
    if (!isKey && what != "pad") return false;
    const std::string& name = body["name"].get_ref<const std::string&>();
    const bool down = body["action"].get_ref<const std::string&>() == "down";
    const int code = isKey ? table_.keyCode(name) : table_.padCode(name);
    if (code < 0) return false;
    if (isKey) {
        // Only a press is offered for capture, and a captured one goes no further; a release
        // always reaches the router.
        if (!(down && router_.captureKey(code))) router_.key(code, down);
    } else if (!(down && router_.capturePad(code))) {
        router_.pad(code, down);
    }
    return true;
}

bool HeadlessControls::axis(const nlohmann::json& body) {
    const Input::Id id = engine_.input().axisId(body["name"].get_ref<const std::string&>());
    InputBindings& bindings = router_.bindings();
    if (!bindings.drives(id)) return false;
    const float value = body["value"].get<float>();
    // A repeated axis replaces its reading: 0.5 then -1 leaves one entry of -1, not two.
    auto it = std::find_if(readings_.begin(), readings_.end(),
                           [id](const InputBindings::Reading& r) { return r.axis == id; });
    if (it == readings_.end())
        readings_.push_back({id, value});
    else
        it->value = value;
    // The whole list is handed over each time, so axes set by earlier commands stay in it.
    bindings.setOnScreen(readings_);
    return true;
}

}  // namespace qb
