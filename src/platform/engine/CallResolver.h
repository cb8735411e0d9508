#pragma once
// The one road from names to calls: a target and an operation name with JSON arguments become a
// checked call, for authored bindings and the headless script alike. Targets are
//   "@path#Type"  the component of that type on the object ("@" + a path from the root, or a bare
//                 unique name); "@path" alone: the first component on it that has the operation;
//   "Type"        a registered component type: the one component of that type on the first object
//                 active in the hierarchy, in scene order;
//   "name"        any other word: the object of that name, as "@name".
// Errors (CallError, one line) say what was asked and what exists.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

class Scene;
class SceneObject;

class CallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CallResolver {
public:
    // Names resolve in the scene, or only inside `subtree` when given (a template being built).
    explicit CallResolver(const Scene& scene, SceneObject* subtree = nullptr)
        : scene_(scene), subtree_(subtree) {}

    struct Reference {
        SceneObject* object = nullptr;
        const TypeInfoBase* type = nullptr;  // null without "#Type"
    };
    // "@path" or "@path#Type".
    Reference reference(std::string_view ref) const;
    // An object by a target as above; a type names the object that carries its one component.
    SceneObject& object(std::string_view target) const;
    // A call of `op` on the target with `args` (a JSON array) converted to the operation's parameters:
    // an integer takes a JSON integer or a number with no fraction, an object "@path" or null.
    Binding call(std::string_view target, std::string_view op, const nlohmann::json& args) const;

    struct Field {
        Component* component = nullptr;
        const FieldInfo* info = nullptr;
    };
    // "Type.field" of the object's component of that type.
    static Field field(const SceneObject& object, std::string_view typeDotField);

    // The component of that type on an object active in the hierarchy, first in scene order.
    static Component* firstActive(const Scene& scene, const TypeInfoBase& type);
    // "HitOkay(), ChangeUiState(integer)", or "none".
    static std::string operationList(const TypeInfoBase& type);

private:
    struct Target {
        SceneObject* object = nullptr;
        const TypeInfoBase* type = nullptr;
        Component* component = nullptr;  // set for a bare type name
    };
    Target target(std::string_view spec) const;
    SceneObject* find(std::string_view nameOrPath) const;
    // Throws CallError when absent or, for a bare name, not unique.
    SceneObject& require(std::string_view nameOrPath, std::string_view asWritten) const;
    std::vector<SceneObject*> named(std::string_view name) const;
    std::string where() const;
    // Every object name in reach, for suggestions in errors.
    std::vector<std::string> knownObjects() const;

    const Scene& scene_;
    SceneObject* subtree_;
};

}  // namespace qb
