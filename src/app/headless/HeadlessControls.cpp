#include "app/headless/HeadlessControls.h"

namespace qb {

bool HeadlessControls::take(const ScriptPlayer::Command& command) {
    const nlohmann::json& body = command.body;
    const std::string& what = body["do"].get_ref<const std::string&>();
    const bool isKey = what == "key";
    if (!isKey && what != "pad") return false;
    const std::string& name = body["name"].get_ref<const std::string&>();
    const bool down = body["action"].get_ref<const std::string&>() == "down";
    const int code = isKey ? table_.keyCode(name) : table_.padCode(name);
    if (code < 0) return false;
    if (isKey) {
        if (!(down && router_.captureKey(code))) router_.key(code, down);
    } else if (!(down && router_.capturePad(code))) {
        router_.pad(code, down);
    }
    return true;
}

}  // namespace qb
