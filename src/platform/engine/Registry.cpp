#include "platform/engine/Registry.h"

#include "platform/engine/Component.h"

namespace qb {

const TypeInfoBase* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfoBase* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(const TypeInfoBase& type) const {
    auto c = type.create();
    c->type_ = &type;
    return c;
}

Registry& registry() {
    static Registry r;
    return r;
}

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::Int: return "integer";
        case ValueKind::Float: return "number";
        case ValueKind::Bool: return "bool";
        case ValueKind::String: return "string";
        case ValueKind::Object: return "object reference";
    }
    return "?";
}

const FieldInfo* TypeInfoBase::field(std::string_view n) const {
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
