#include "app/headless/ScriptCommands.h"

#include <array>
#include <vector>

#include "app/headless/ScriptPlayer.h"
#include "app/window/portable/InputBindings.h"
#include "app/window/portable/KeyTable.h"
#include "platform/engine/CallResolver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/services/Ads.h"

namespace qb {

namespace {

using json = nlohmann::json;
using Kind = ScriptCommand::Kind;
using Field = ScriptCommand::Field;

void reportError(Engine& engine, const std::string& where, std::string_view command,
                 const std::string& what) {
    engine.log().error(where + ": " + std::string(command) + ": " + what);
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string noObject(std::string_view name, const Scene& scene) {
    return "no object " + inQuotes(name) + " in scene " + inQuotes(scene.name());
}

// ---- call: an operation by name, exactly as an authored binding fires it

constexpr std::array kCallFields{Field{"target", Kind::String, true}, Field{"op", Kind::String, true},
                                 Field{"args", Kind::Array, false}};

std::string checkCall(const json& line) {
    const std::string& target = line["target"].get_ref<const std::string&>();
    if (target.empty() || target == "@" || target.rfind("@#", 0) == 0)
        return "\"target\" must be a component type or \"@path#Type\"";
    if (auto args = line.find("args"); args != line.end())
        for (size_t i = 0; i < args->size(); ++i) {
            const json& a = (*args)[i];
            if (!a.is_number() && !a.is_boolean() && !a.is_string() && !a.is_null())
                return "argument " + std::to_string(i + 1) +
                       " must be a number, true/false, a string or null";
        }
    return "";
}

void runCall(const json& line, const std::string& where, Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return reportError(engine, where, "call", "no scene is running");
    Binding call;
    try {
        call = CallResolver(*scene).call(line["target"].get_ref<const std::string&>(),
                                         line["op"].get_ref<const std::string&>(),
                                         line.value("args", json::array()));
    } catch (const CallError& e) {
        return reportError(engine, where, "call", e.what());
    }
    call.fire();
}

// ---- probe: an object's transform and chosen fields, as a trace event. A probe that names nothing
// would make the assertions on its trace meaningless, so it stops the run.

constexpr std::array kProbeFields{Field{"obj", Kind::String, true}, Field{"fields", Kind::Array, false}};

std::string checkProbe(const json& line) {
    if (line["obj"].get_ref<const std::string&>().empty()) return "\"obj\" must name an object";
    if (auto fields = line.find("fields"); fields != line.end())
        for (const json& f : *fields) {
            const size_t dot = f.is_string() ? f.get_ref<const std::string&>().find('.') : std::string::npos;
            if (dot == 0 || dot == std::string::npos || dot + 1 == f.get_ref<const std::string&>().size())
                return "each of \"fields\" must be \"Type.field\", not " +
                       (f.is_structured() ? f.type_name() : f.dump());
        }
    return "";
}

// One field of the object as JSON, through the registry; throws the problem.
json probeField(const SceneObject& o, const std::string& key) {
    try {
        const CallResolver::Field f = CallResolver::field(o, key);
        return FieldKinds::write(*f.info, f.info->access(static_cast<void*>(f.component)));
    } catch (const CallError& e) {
        throw ScriptError(inQuotes(key) + ": " + e.what());
    }
}

void runProbe(const json& line, const std::string& where, Engine& engine) {
    try {
        Scene* scene = engine.scene();
        if (!scene) throw ScriptError("no scene is running");
        SceneObject* o = nullptr;
        try {
            o = &CallResolver(*scene).object(line["obj"].get_ref<const std::string&>());
        } catch (const CallError& e) {
            throw ScriptError(e.what());
        }
        // In the order the line asks for them.
        std::string fields = "{";
        for (const json& key : line.value("fields", json::array())) {
            if (fields.size() > 1) fields += ',';
            Trace::appendEscaped(fields, key.get_ref<const std::string&>());
            // A text may hold any bytes; the trace stays valid JSON.
            fields +=
                ':' +
                probeField(*o, key.get<std::string>()).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        fields += '}';
        Trace& trace = engine.trace();
        if (!trace.enabled()) return;
        trace.event("probe")
            .str("obj", o->name())
            .raw("pos", jsonOf(o->position()).dump())
            .raw("euler", jsonOf(o->eulerAngles()).dump())
            .raw("scale", jsonOf(o->localScale()).dump())
            .boolean("active", o->activeInHierarchy())
            .raw("fields", fields);
    } catch (const ScriptError& e) {
        throw ScriptError(where + ": probe: " + e.what());
    }
}

// ---- prefs: a stored setting, as the game would write it

constexpr std::array kPrefsFields{Field{"key", Kind::String, true}, Field{"value", Kind::Integer, true}};

std::string checkPrefs(const json& line) {
    if (line["key"].get_ref<const std::string&>().empty()) return "\"key\" must not be empty";
    return "";
}

void runPrefs(const json& line, const std::string&, Engine& engine) {
    engine.prefs().setInt(line["key"].get_ref<const std::string&>(), line["value"].get<int>());
}

// ---- axis: a virtual axis, held until changed

constexpr std::array kAxisFields{Field{"name", Kind::String, true}, Field{"value", Kind::Number, true}};

void runAxis(const json& line, const std::string&, Engine& engine) {
    engine.input().setAxis(line["name"].get_ref<const std::string&>(), line["value"].get<float>());
}

// ---- key: a key of the keyboard (or the phone's back key, "escape") goes down or up, as the window
// front names it: SDL's key name in lower case. Both fronts take a key they can name through their
// bindings; any other name (a recording's virtual keys, "Jump", "Mouse 0") is held as given.

// A key's fields, and a pad button's.
constexpr std::array kDownUpFields{Field{"name", Kind::String, true}, Field{"action", Kind::String, true}};

std::string checkAction(const json& line) {
    const std::string& action = line["action"].get_ref<const std::string&>();
    if (action != "down" && action != "up") return "\"action\" must be \"down\" or \"up\"";
    return "";
}

std::string checkKey(const json& line) {
    if (line["name"].get_ref<const std::string&>().empty()) return "\"name\" must name a key";
    return checkAction(line);
}

void runKey(const json& line, const std::string&, Engine& engine) {
    engine.input().setKey(line["name"].get_ref<const std::string&>(),
                          line["action"].get_ref<const std::string&>() == "down");
}

// ---- pad: a pad button or trigger goes down or up, by SDL's name ("a", "start", "righttrigger");
// the fronts take it through their bindings, as the window takes the pad's own

std::string checkPad(const json& line) {
    if (KeyTable().padCode(line["name"].get_ref<const std::string&>()) < 0)
        return "\"name\" must name a pad button or trigger (" + KeyTable::padNames() + ")";
    return checkAction(line);
}

void runPad(const json&, const std::string& where, Engine& engine) {
    reportError(engine, where, "pad", "this run has no pad bindings");
}

// ---- place: an object moved to another's world position

constexpr std::array kPlaceFields{Field{"obj", Kind::String, true}, Field{"at_obj", Kind::String, true}};

void runPlace(const json& line, const std::string& where, Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return reportError(engine, where, "place", "no scene is running");
    const std::string& objName = line["obj"].get_ref<const std::string&>();
    const std::string& atName = line["at_obj"].get_ref<const std::string&>();
    SceneObject* obj = scene->find(objName);
    if (!obj) return reportError(engine, where, "place", noObject(objName, *scene));
    SceneObject* at = scene->find(atName);
    if (!at) return reportError(engine, where, "place", noObject(atName, *scene));
    obj->setPosition(at->position());
}

// ---- ad: the player acts on the advertising stand-in (closing a rewarded video early)

constexpr std::array kAdFields{Field{"action", Kind::String, true}};

std::string checkAd(const json& line) {
    if (line["action"].get_ref<const std::string&>() != "close") return "\"action\" must be \"close\"";
    return "";
}

void runAd(const json&, const std::string&, Engine& engine) {
    engine.ads().closeVideo();
}

// ---- damage: a hit through the enemies' damage component, as a weapon deals it, or to the
// player's shared health pool, as either form's damage entry passes it on

constexpr std::array kDamageFields{Field{"obj", Kind::String, true}, Field{"amount", Kind::Number, true}};

std::string checkDamage(const json& line) {
    const std::string& obj = line["obj"].get_ref<const std::string&>();
    if (obj.empty()) return "\"obj\" must be \"player\", \"enemies\" or an enemy's name";
    if (line["amount"].get<double>() < 0) return "\"amount\" must not be negative";
    return "";
}

void hit(LocationDamage& target, float amount) {
    target.ApplyDamage(amount, Vec3(), Vec3(), nullptr, true, false);
}

void runDamage(const json& line, const std::string& where, Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return reportError(engine, where, "damage", "no scene is running");
    const std::string& objName = line["obj"].get_ref<const std::string&>();
    const float amount = line["amount"].get<float>();
    if (objName == "player") {
        // Through the registry: the health pool is the game's, not the front's.
        Binding takeDamage;
        try {
            takeDamage = CallResolver(*scene).call("PlayerHealth", "TakeDamage", json::array({amount}));
        } catch (const CallError& e) {
            return reportError(engine, where, "damage", "\"player\": " + std::string(e.what()));
        }
        return takeDamage.fire();
    }
    if (objName == "enemies") {
        // Listed first: a death may spawn or activate objects.
        for (LocationDamage* d : scene->findObjectsOfType<LocationDamage>())
            if (!d->isDead()) hit(*d, amount);
        return;
    }
    // Spawned enemies share their template's name: the name stands for the first one still alive.
    std::vector<SceneObject*> named = scene->findAllNamed(objName);
    if (named.empty()) return reportError(engine, where, "damage", noObject(objName, *scene));
    LocationDamage* d = nullptr;
    for (SceneObject* o : named)
        if (LocationDamage* c = o->getComponent<LocationDamage>(); c && (!d || (d->isDead() && !c->isDead())))
            d = c;
    if (!d)
        return reportError(engine, where, "damage",
                           inQuotes(objName) + " is not an enemy (no LocationDamage)");
    hit(*d, amount);
}

// ---- press: a button pressed as a tap would; refused unless it is active and interactable

constexpr std::array kPressFields{Field{"obj", Kind::String, true}};

void runPress(const json& line, const std::string& where, Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return reportError(engine, where, "press", "no scene is running");
    std::string why;
    if (!pressButton(*scene, line["obj"].get_ref<const std::string&>(), &why))
        reportError(engine, where, "press", why);
}

// ---- focus: the window loses (false) or regains (true) the focus, through the window's own focus
// code: the mute, and the pause as the player chose, the pause button pressed where it answers

constexpr std::array kFocusFields{Field{"value", Kind::Boolean, true}};

void runFocus(const json& line, const std::string&, Engine& engine) {
    InputBindings::focusChanged(engine, line["value"].get<bool>());
}

// ---- quit: the run ends after this frame

void runQuit(const json&, const std::string&, Engine& engine) {
    engine.quit();
}

constexpr std::array<Field, 0> kNoFields{};

// clang-format off
const ScriptCommand kCommands[] = {
    {"call", kCallFields, checkCall, runCall},
    {"prefs", kPrefsFields, checkPrefs, runPrefs},
    {"axis", kAxisFields, nullptr, runAxis},
    {"place", kPlaceFields, nullptr, runPlace},
    {"damage", kDamageFields, checkDamage, runDamage},
    {"ad", kAdFields, checkAd, runAd},
    {"press", kPressFields, nullptr, runPress},
    {"probe", kProbeFields, checkProbe, runProbe},
    {"key", kDownUpFields, checkKey, runKey},
    {"focus", kFocusFields, nullptr, runFocus},
    {"pad", kDownUpFields, checkPad, runPad},
    {"quit", kNoFields, nullptr, runQuit},
};
// clang-format on

}  // namespace

const ScriptCommand* findScriptCommand(std::string_view name) {
    for (const ScriptCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

std::string scriptCommandNames() {
    std::string out;
    for (const ScriptCommand& c : kCommands) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

}  // namespace qb
