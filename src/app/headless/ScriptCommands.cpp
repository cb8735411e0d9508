#include "app/headless/ScriptCommands.h"

#include <array>
#include <climits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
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

std::string withArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

std::string noObject(std::string_view name, const Scene& scene) {
    return "no object " + inQuotes(name) + " in scene " + inQuotes(scene.name());
}

// The one component of the type on an object active in the hierarchy, first in scene order.
Component* firstActive(const std::vector<SceneObject*>& objects, const TypeInfoBase& type) {
    for (SceneObject* o : objects) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (type.isInstance(c.get())) return c.get();
        if (Component* c = firstActive(o->children(), type)) return c;
    }
    return nullptr;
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

struct CallTarget {
    Component* component = nullptr;
    const OpInfo* op = nullptr;
    std::string problem;
};

const OpInfo* opOf(const Component& c, const TypeInfoBase* fallback, const std::string& op) {
    const TypeInfoBase* type = c.type() ? c.type() : fallback;
    return type ? type->op(op) : nullptr;
}

CallTarget findTarget(const Scene& scene, const std::string& target, const std::string& op) {
    CallTarget out;
    if (target[0] != '@') {
        const TypeInfoBase* type = registry().find(target);
        if (!type || !type->isInstance)
            return {nullptr, nullptr, "unknown component type " + inQuotes(target)};
        out.component = firstActive(scene.roots(), *type);
        if (!out.component)
            return {nullptr, nullptr, "no active " + target + " in scene " + inQuotes(scene.name())};
        out.op = opOf(*out.component, type, op);
        if (!out.op) out.problem = target + " has no operation " + inQuotes(op);
        return out;
    }
    std::string_view ref = std::string_view(target).substr(1);
    std::string_view path = ref.substr(0, ref.find('#'));
    const TypeInfoBase* type = nullptr;
    if (path.size() < ref.size()) {
        std::string_view typeName = ref.substr(path.size() + 1);
        type = registry().find(typeName);
        if (!type || !type->isInstance)
            return {nullptr, nullptr, "unknown component type " + inQuotes(typeName)};
    }
    SceneObject* obj = scene.find(path);
    if (!obj) return {nullptr, nullptr, noObject(path, scene)};
    bool hasType = false;
    for (const auto& c : obj->components()) {
        if (type && !type->isInstance(c.get())) continue;
        hasType = true;
        if (const OpInfo* info = opOf(*c, type, op)) return {c.get(), info, ""};
    }
    if (type && !hasType)
        return {nullptr, nullptr, inQuotes("@" + std::string(path)) + " has no " + type->name};
    return {nullptr, nullptr, "no operation " + inQuotes(op) + " on " + inQuotes(target)};
}

// Converts the line's arguments to the operation's parameter kinds; returns the problem or "".
std::string convertArgs(const Scene& scene, const json& args, const OpInfo& op, std::vector<Value>& out) {
    if (args.size() != op.params.size())
        return inQuotes(op.signature()) + " takes " + std::to_string(op.params.size()) +
               (op.params.size() == 1 ? " argument" : " arguments") + ", given " +
               std::to_string(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const json& a = args[i];
        const ValueKind kind = op.params[i];
        bool ok = false;
        switch (kind) {
            case ValueKind::Int:
                ok = a.is_number_integer() && a.get<long long>() >= INT_MIN && a.get<long long>() <= INT_MAX;
                if (ok) out.emplace_back(a.get<int>());
                break;
            case ValueKind::Float:
                ok = a.is_number();
                if (ok) out.emplace_back(a.get<float>());
                break;
            case ValueKind::Bool:
                ok = a.is_boolean();
                if (ok) out.emplace_back(a.get<bool>());
                break;
            case ValueKind::String:
                ok = a.is_string();
                if (ok) out.emplace_back(a.get<std::string>());
                break;
            case ValueKind::Object:
                if (a.is_null()) {
                    ok = true;
                    out.emplace_back(static_cast<SceneObject*>(nullptr));
                } else if (a.is_string() && a.get_ref<const std::string&>().rfind('@', 0) == 0) {
                    std::string_view name = std::string_view(a.get_ref<const std::string&>()).substr(1);
                    SceneObject* o = scene.find(name);
                    if (!o) return "argument " + std::to_string(i + 1) + ": " + noObject(name, scene);
                    ok = true;
                    out.emplace_back(o);
                }
                break;
        }
        if (!ok)
            return "argument " + std::to_string(i + 1) + " of " + inQuotes(op.signature()) + " must be " +
                   (kind == ValueKind::Object ? "\"@object\" or null" : withArticle(valueKindName(kind)));
    }
    return "";
}

void runCall(const json& line, const std::string& where, Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return reportError(engine, where, "call", "no scene is running");
    const std::string& opName = line["op"].get_ref<const std::string&>();
    CallTarget t = findTarget(*scene, line["target"].get_ref<const std::string&>(), opName);
    if (!t.op) return reportError(engine, where, "call", t.problem);
    std::vector<Value> args;
    std::string problem = convertArgs(*scene, line.value("args", json::array()), *t.op, args);
    if (!problem.empty()) return reportError(engine, where, "call", problem);
    t.op->invoke(*t.component, args);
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

// ---- damage: a hit through the enemies' damage component, as a weapon deals it

constexpr std::array kDamageFields{Field{"obj", Kind::String, true}, Field{"amount", Kind::Number, true}};

std::string checkDamage(const json& line) {
    const std::string& obj = line["obj"].get_ref<const std::string&>();
    if (obj.empty()) return "\"obj\" must be \"enemies\" or an enemy's name";
    if (obj == "player") return "\"obj\": \"player\" is not supported: only \"enemies\" or an enemy's name";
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
