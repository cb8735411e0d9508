/*
 * Looks up component types by name or by C++ type, creates components from their descriptions, and
 * checks arguments before an operation runs. The name map owns each description and the type map
 * only points at the same object, so both lookups yield one address. Callers find a description,
 * pass it to create, then reach operations through op and invoke.
 */
#include "platform/engine/Registry.h"

#include <stdexcept>

#include "platform/engine/Component.h"

namespace qb {

const TypeInfoBase* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact type only: a class derived from a registered one yields null until it is
// registered itself.
const TypeInfoBase* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfoBase*> Registry::types() const {
    std::vector<const TypeInfoBase*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

// Runs before add touches either map, so a throw leaves the registry unchanged.
void Registry::checkNew(std::string_view name, const std::type_info& type) const {
    if (find(name))
        throw std::logic_error("registry: the type name \"" + std::string(name) + "\" is registered already");
    if (const TypeInfoBase* known = find(type))
        throw std::logic_error("registry: \"" + std::string(name) + "\" is registered already as \"" +
                               known->name + "\"");
}

std::unique_ptr<Component> Registry::create(const TypeInfoBase& type) const {
    auto c = type.create();
    // Set after construction, so a component's constructor cannot rely on its description yet.
    c->type_ = &type;
    return c;
}

Registry& registry() {
    // Built on the first call, so code running during static initialization can use it.
    static Registry r;
    return r;
}

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::Int:
            return "integer";
        case ValueKind::Float:
            return "number";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::String:
            return "string";
        case ValueKind::Object:
            return "object reference";
    }
    return "?";
}

namespace {
ValueKind kindOf(const Value& v) {
    return std::visit([](const auto& x) { return detail::valueKindOf<decltype(x)>(); }, v);
}
}  // namespace

void OpInfo::invoke(Component& c, std::span<const Value> args) const {
    bool ok = args.size() == params.size();
    // Kinds must match exactly, with no conversion: an integer passed for a number parameter is
    // refused. A count mismatch skips the loop, keeping params[i] in range.
    for (size_t i = 0; ok && i < args.size(); ++i) ok = kindOf(args[i]) == params[i];
    if (!ok) {
        std::string given;
        for (size_t i = 0; i < args.size(); ++i)
            given += (i ? ", " : "") + std::string(valueKindName(kindOf(args[i])));
        throw std::invalid_argument((c.type() ? c.type()->name : std::string("component")) + "." +
                                    signature() + " called with (" + given + ")");
    }
    call(c, args);
}

std::string OpInfo::signature() const {
    std::string s = name + "(";
    for (size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + std::string(valueKindName(params[i]));
    return s + ")";
}

const FieldInfo* TypeInfoBase::field(std::string_view n) const {
    // The first match wins if a name repeats.
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfoBase::op(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

}  // namespace qb
