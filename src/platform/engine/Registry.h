#pragma once
// The one place where names become code: component types, their fields and their operations.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Registry {
public:
    // Each type is registered once, under one name: components, bindings and delayed calls keep
    // pointers into its description. A second registration of either throws std::logic_error.
    template <class T>
    TypeInfo<T>& add(const char* name) {
        checkNew(name, typeid(T));
        auto info = std::make_unique<TypeInfo<T>>();
        TypeInfo<T>& t = *info;
        t.name = name;
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        t.steps = stepsOf<T>();
        T::describe(t);
        byType_[std::type_index(typeid(T))] = info.get();
        byName_[t.name] = std::move(info);
        return t;
    }
    const TypeInfoBase* find(std::string_view name) const;
    const TypeInfoBase* find(const std::type_info& type) const;
    template <class T>
    const TypeInfoBase& of() const {
        return *find(typeid(T));
    }
    // A new component of the type, knowing its description.
    std::unique_ptr<Component> create(const TypeInfoBase& type) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Every registered type, by name.
    std::vector<const TypeInfoBase*> types() const;

    // A step counts as overridden when T or a base between T and Component declares it.
    template <class T>
    static constexpr unsigned char stepsOf() {
        using Base = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kFixedStep) |
               (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdateStep) |
               (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateStep);
    }

private:
    void checkNew(std::string_view name, const std::type_info& type) const;

    std::map<std::string, std::unique_ptr<TypeInfoBase>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfoBase*> byType_;
};

// The process's registry. Fronts and tests fill it once with registerAllTypes() (app layer).
Registry& registry();

}  // namespace qb
