/*
 * Turns a written target, an operation name and JSON arguments into a checked Binding. call()
 * hands the target to target(), which tries an @ reference, then a component type, then an object
 * name; call() then settles on a component that has the operation and converts the arguments one
 * by one against the parameter kinds. Lookups by name go through find() and named(), which stay
 * inside the subtree when one was given and otherwise ask the scene. A call that cannot be
 * resolved ends in a CallError, often with similar names chosen by edit distance.
 */
#include "platform/engine/CallResolver.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

using json = nlohmann::json;

namespace {

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string withArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// Walks depth first, testing an object's own components before its children, so the result is the
// first in scene order. An inactive or destroyed object is skipped together with everything under
// it. A component's own enabled flag is not looked at.
Component* firstActiveIn(const std::vector<SceneObject*>& objects, const TypeInfoBase& type) {
    for (SceneObject* o : objects) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (type.isInstance(c.get())) return c.get();
        if (Component* c = firstActiveIn(o->children(), type)) return c;
    }
    return nullptr;
}

// The fallback covers a component that carries no type information of its own. It is null when the
// target named no type, so the result can be null too.
const TypeInfoBase* typeOf(const Component& c, const TypeInfoBase* fallback) {
    return c.type() ? c.type() : fallback;
}

const OpInfo* opOf(const Component& c, const TypeInfoBase* fallback, std::string_view op) {
    const TypeInfoBase* type = typeOf(c, fallback);
    return type ? type->op(op) : nullptr;
}

// A scalar as written; a list or record only by what it is, as it may be nested without end.
std::string shown(const json& a) {
    if (a.is_array()) return "an array";
    if (a.is_object()) return "an object";
    return a.dump();
}

template <class T>
bool convert(const json& a, std::vector<Value>& out) {
    T v{};
    if (!readJson(a, v)) return false;
    out.emplace_back(std::move(v));
    return true;
}

std::string noOperation(const TypeInfoBase& type, std::string_view op) {
    return "operation " + inQuotes(op) + " does not exist on " + type.name +
           (type.ops.empty() ? "; it has no operations" : "; it has: " + CallResolver::operationList(type));
}

// "; it has: Text, Button" (with each one's operations when asked), or nothing for a bare object.
std::string components(const SceneObject& o, bool withOps) {
    std::string out;
    for (const auto& c : o.components()) {
        if (!c->type()) continue;
        out += (out.empty() ? "" : ", ") + c->type()->name;
        if (withOps) out += " (" + CallResolver::operationList(*c->type()) + ")";
    }
    return out.empty() ? "" : "; it has: " + out;
}

// Edit distance, for suggesting what a misspelt name meant.
size_t distance(std::string_view a, std::string_view b) {
    // One row of the table is enough: after pass i, row[j] is the cost of turning the first i
    // letters of a into the first j of b. "wofl" against "wolf" ends at 2, since a swap of
    // neighbours counts as two edits.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the diagonal of the next column, so it is saved before being
            // overwritten.
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// "; did you mean "wolf"?" for the closest few of `names`, or nothing when none is close.
std::string closest(std::string_view asked, std::vector<std::string> names) {
    if (asked.size() < 2) return "";  // one letter is no hint of what was meant
    // Two or three letters allow one edit, four to eight allow two and nine allow three, so that a
    // short name does not match nearly everything.
    const size_t limit = asked.size() <= 3 ? 1 : std::max<size_t>(2, asked.size() / 3);
    std::vector<std::pair<size_t, std::string>> near;
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring duplicates, so it relies on the sort. Objects may share a
    // name, which should be offered once. The stable sort below then keeps equally close names in
    // alphabetical order.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::string& n : names)
        if (size_t d = distance(asked, n); d <= limit) near.emplace_back(d, std::move(n));
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (near.size() > 3) near.resize(3);
    std::string out;
    for (size_t i = 0; i < near.size(); ++i)
        out += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + inQuotes(near[i].second);
    return out.empty() ? "" : "; did you mean " + out + "?";
}

std::vector<std::string> objectNames(const std::vector<SceneObject*>& roots) {
    std::vector<std::string> names;
    std::vector<SceneObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed()) continue;
        names.push_back(o->name());
        for (SceneObject* c : o->children()) stack.push_back(c);
    }
    return names;
}

std::vector<std::string> typeNames() {
    std::vector<std::string> names;
    // The same isInstance test guards the lookups by type name below, so a suggested type is one
    // they would accept.
    for (const TypeInfoBase* t : registry().types())
        if (t->isInstance) names.push_back(t->name);
    return names;
}

}  // namespace

std::string CallResolver::operationList(const TypeInfoBase& type) {
    std::string out;
    for (const OpInfo& o : type.ops) out += (out.empty() ? "" : ", ") + o.signature();
    return out.empty() ? "none" : out;
}

CallResolver::Field CallResolver::field(const SceneObject& o, std::string_view key) {
    const size_t dot = key.find('.');
    // Without a dot, substr(0, npos) takes the whole key as the type and the field name stays
    // empty. Only the first dot splits: "Text.a.b" asks Text for the field "a.b".
    const std::string_view typeName = key.substr(0, dot);
    const std::string_view fieldName = dot == std::string_view::npos ? "" : key.substr(dot + 1);
    const TypeInfoBase* type = registry().find(typeName);
    if (!type || !type->isInstance)
        throw CallError("unknown component type " + inQuotes(typeName) + closest(typeName, typeNames()));
    // Type and field are checked before the object is searched, so a misspelt key is reported as
    // such even when the object lacks the component.
    const FieldInfo* f = type->field(fieldName);
    if (!f) {
        std::string fields;
        for (const FieldInfo& x : type->fields)
            fields += (fields.empty() ? "" : ", ") + x.name + " (" + FieldKinds::of(x.kind).name + ")";
        throw CallError(type->name + " has no field " + inQuotes(fieldName) +
                        "; it has: " + (fields.empty() ? "no fields" : fields));
    }
    for (const auto& c : o.components())
        if (type->isInstance(c.get())) return {c.get(), f};
    std::string has = components(o, false);
    throw CallError(inQuotes(o.path()) + " has no " + type->name +
                    (has.empty() ? "; it has no components" : has));
}

Component* CallResolver::firstActive(const Scene& scene, const TypeInfoBase& type) {
    return firstActiveIn(scene.roots(), type);
}

std::string CallResolver::where() const {
    return subtree_ ? "template " + inQuotes(subtree_->name()) : "scene " + inQuotes(scene_.name());
}

std::vector<SceneObject*> CallResolver::named(std::string_view name) const {
    if (!subtree_) return scene_.findAllNamed(name);
    std::vector<SceneObject*> found;
    std::vector<SceneObject*> stack{subtree_};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->name() == name && !o->destroyed()) found.push_back(o);
        for (SceneObject* c : o->children()) stack.push_back(c);
    }
    return found;
}

SceneObject* CallResolver::find(std::string_view ref) const {
    if (!subtree_) return scene_.find(ref);
    const std::string& root = subtree_->name();
    // The root wins over a descendant of the same name, so its name is not ambiguous within a
    // template.
    if (ref == root) return subtree_;
    // A slash must follow the root's name directly: with the root "wolf", "wolf/gun" looks up
    // "gun" below it, while "wolfTurret" goes on to the bare-name search. The size test keeps
    // ref[root.size()] in range.
    if (ref.size() > root.size() && ref.substr(0, root.size()) == root && ref[root.size()] == '/')
        return subtree_->findPath(ref.substr(root.size() + 1));
    if (ref.find('/') != std::string_view::npos) return nullptr;
    // A name borne by several objects gives null, just like an absent one; require() and target()
    // count the matches again to tell the two apart.
    std::vector<SceneObject*> all = named(ref);
    return all.size() == 1 ? all[0] : nullptr;
}

SceneObject& CallResolver::require(std::string_view path, std::string_view asWritten) const {
    if (SceneObject* o = find(path)) return *o;
    // A bare name that several objects bear resolves to none of them.
    if (path.find('/') == std::string_view::npos && named(path).size() > 1)
        throw CallError(inQuotes(asWritten) + " names several objects in " + where() + "; use a path");
    // For a bare name rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept; "a/b"
    // leaves "b". Suggestions compare single names, not paths.
    const std::string_view last = path.substr(path.rfind('/') + 1);
    throw CallError("no object " + inQuotes(asWritten) + " in " + where() + closest(last, knownObjects()));
}

std::vector<std::string> CallResolver::knownObjects() const {
    return subtree_ ? objectNames({subtree_}) : objectNames(scene_.roots());
}

CallResolver::Reference CallResolver::reference(std::string_view ref) const {
    if (ref.empty() || ref[0] != '@') throw CallError("expected a reference \"@path\", not " + inQuotes(ref));
    ref.remove_prefix(1);
    const size_t hash = ref.find('#');
    Reference out;
    if (hash != std::string_view::npos) {
        const std::string_view typeName = ref.substr(hash + 1);
        // Only the type's existence is checked here, not whether the object carries it; call()
        // finds that out when it walks the components.
        out.type = registry().find(typeName);
        if (!out.type || !out.type->isInstance)
            throw CallError("unknown component type " + inQuotes(typeName) + closest(typeName, typeNames()));
    }
    out.object = &require(ref.substr(0, hash), "@" + std::string(ref.substr(0, hash)));
    return out;
}

CallResolver::Target CallResolver::target(std::string_view spec) const {
    if (!spec.empty() && spec[0] == '@') {
        Reference r = reference(spec);
        return {r.object, r.type, nullptr};
    }
    // A registered type comes before an object name, so an object that bears a type's name needs
    // the @ or its path. When no active component of the type exists, the search ends here and
    // does not fall back to such an object.
    if (const TypeInfoBase* type = registry().find(spec); type && type->isInstance) {
        Component* c = subtree_ ? firstActiveIn({subtree_}, *type) : firstActive(scene_, *type);
        if (!c) throw CallError("no active " + type->name + " in " + where());
        return {&c->object(), type, c};
    }
    if (SceneObject* o = find(spec)) return {o, nullptr, nullptr};
    // Called for its exception: find() gave null and the name is borne more than once, so
    // require() reports the ambiguity in place of the unknown-name error below.
    if (spec.find('/') == std::string_view::npos && named(spec).size() > 1) require(spec, spec);
    std::vector<std::string> known = knownObjects();
    const std::vector<std::string> types = typeNames();
    known.insert(known.end(), types.begin(), types.end());
    throw CallError("unknown component type " + inQuotes(spec) + ", and no object of that name in " +
                    where() + closest(spec, std::move(known)));
}

SceneObject& CallResolver::object(std::string_view spec) const {
    return *target(spec).object;
}

Binding CallResolver::call(std::string_view spec, std::string_view op, const json& args) const {
    const Target t = target(spec);
    // How the target reads in messages: its type, or the object as asked for.
    const std::string asked =
        inQuotes(spec[0] == '@' ? std::string(spec.substr(0, spec.find('#'))) : "@" + std::string(spec));
    Binding out;
    if (t.component) {
        out.target = t.component;
        out.op = opOf(*t.component, t.type, op);
        if (!out.op) throw CallError(noOperation(*typeOf(*t.component, t.type), op));
    } else {
        bool hasType = false;
        // Component order decides: the first one that has the operation wins. With a type given, a
        // component of that type without the operation is passed over, and hasType remembers it so
        // that the errors below can tell a missing component from a missing operation.
        for (const auto& c : t.object->components()) {
            if (t.type && !t.type->isInstance(c.get())) continue;
            hasType = true;
            if ((out.op = opOf(*c, t.type, op))) {
                out.target = c.get();
                break;
            }
        }
        if (!out.op && t.type && !hasType)
            throw CallError(asked + " has no " + t.type->name + components(*t.object, false));
        if (!out.op && t.type) throw CallError(noOperation(*t.type, op));
        if (!out.op)
            throw CallError("no operation " + inQuotes(op) + " on " + asked + components(*t.object, true));
    }

    const OpInfo& info = *out.op;
    const std::string signature = inQuotes(info.signature());
    if (!args.is_array()) throw CallError("the arguments of " + signature + " must be an array");
    // Must come before the loop, which indexes params by the position of the argument.
    if (args.size() != info.params.size())
        throw CallError(signature + " takes " + std::to_string(info.params.size()) +
                        (info.params.size() == 1 ? " argument" : " arguments") + ", given " +
                        std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
        const json& a = args[i];
        const ValueKind kind = info.params[i];
        const std::string nth = "argument " + std::to_string(i + 1);
        bool ok = false;
        switch (kind) {
            case ValueKind::Int:
                ok = convert<int>(a, out.args);
                break;
            case ValueKind::Float:
                ok = convert<float>(a, out.args);
                break;
            case ValueKind::Bool:
                ok = convert<bool>(a, out.args);
                break;
            case ValueKind::String:
                ok = convert<std::string>(a, out.args);
                break;
            case ValueKind::Object:
                if (a.is_null()) {
                    ok = true;
                    // The cast makes the stored value a null SceneObject pointer and not a bare
                    // nullptr.
                    out.args.emplace_back(static_cast<SceneObject*>(nullptr));
                } else if (a.is_string() && a.get_ref<const std::string&>().rfind('@', 0) == 0 &&
                           a.get_ref<const std::string&>().find('#') == std::string::npos) {
                    // The operation takes the object, so a #Type would be ignored: it is refused.
                    try {
                        out.args.emplace_back(reference(a.get_ref<const std::string&>()).object);
                    } catch (const CallError& e) {
                        // The message from reference() does not say which argument failed, so the
                        // position is put in front of it.
                        throw CallError(nth + ": " + e.what());
                    }
                    ok = true;
                }
                break;
        }
        if (!ok)
            throw CallError(
                nth + " of " + signature + " has the wrong type: " + shown(a) + "; it must be " +
                (kind == ValueKind::Object ? "\"@object\" or null" : withArticle(valueKindName(kind))));
    }
    return out;
}

}  // namespace qb
