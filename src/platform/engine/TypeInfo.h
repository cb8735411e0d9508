#pragma once
// What the registry knows of a component type: its name, its authored fields and its operations.
// Each type writes this once, in a static describe(TypeInfo<T>&), which doubles as its manual.
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace qb {

class Component;
class SceneObject;
class SoundClip;
struct SceneTemplate;
struct TypeInfoBase;

// Argument values of operations called by name (bindings, scripts, delayed calls).
using Value = std::variant<int, float, bool, std::string, SceneObject*>;
enum class ValueKind { Int, Float, Bool, String, Object };
const char* valueKindName(ValueKind k);

struct OpInfo {
    std::string name;
    std::vector<ValueKind> params;
    bool sequence = false;  // calling it starts the timed sequence of the same name
    std::function<void(Component&, std::span<const Value>)> call;
    // Arguments come from scene files, scripts and delayed calls: a count or kind that does not match
    // the parameters throws std::invalid_argument naming the operation, and nothing is called.
    void invoke(Component& c, std::span<const Value> args) const;
    // "setPair(number, bool)"
    std::string signature() const;
};

// An authored call of an operation: what an interface control or an animation event fires.
struct Binding {
    Component* target = nullptr;
    const OpInfo* op = nullptr;
    std::vector<Value> args;
    void fire() const {
        if (target && op) op->invoke(*target, args);
    }
};

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    Object,
    ComponentRef,
    Template,
    Sound,
    ObjectArray,
    ComponentArray,
    IntArray,
    FloatArray,
    StringArray,
    Vec3Array,
    Record,
    RecordArray,
    Bindings
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    // References only: may be left out of a scene file (the component copes without it).
    bool optional = false;
    // Shows the running engine's state to probes through a getter; no scene file sets it, and it has
    // no default (the getter needs the component in a running scene).
    bool readOnly = false;
    // From the owner (a Component* or a record's address, as void*) to the member.
    std::function<void*(void*)> access;
    // Component references: the referenced type, how to store a found component (false if the
    // component is not of that type) and read one back. For arrays, store appends and clear empties
    // the list first, as an authored list replaces the default one.
    const std::type_info* refType = nullptr;
    std::function<bool(void* member, Component*)> store;
    std::function<void(void* member)> clear;
    std::function<Component*(const void* member, size_t i)> component;
    // Records: the record's description. For arrays, resize makes the list n default records before
    // any is filled in, so element addresses stay put while references to them wait to resolve.
    const TypeInfoBase* record = nullptr;
    std::function<void(void* member, size_t n)> resize;
    std::function<void*(void* member, size_t i)> element;
    // Component and record lists: how many there are.
    std::function<size_t(const void* member)> size;
    // Enumerations: member names, index = value, and how to store and read a value.
    std::vector<std::string> enumNames;
    std::function<void(void* member, int value)> setEnum;
    std::function<int(const void* member)> getEnum;
};

// The per-frame steps a component type overrides, so the frame walks only those that have work.
enum StepMask : unsigned char { kFixedStep = 1, kUpdateStep = 2, kLateStep = 4, kAllSteps = 7 };

struct TypeInfoBase {
    std::string name;
    unsigned char steps = kAllSteps;
    std::function<std::unique_ptr<Component>()> create;  // empty for records
    std::function<bool(const Component*)> isInstance;    // empty for records
    std::vector<FieldInfo> fields;
    std::deque<OpInfo> ops;  // deque: delayed calls keep pointers into it

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    virtual ~TypeInfoBase() = default;
};

// Enumerations list their member names once, so scene files and traces can use them.
template <class E>
struct EnumNames;  // specialise: static std::vector<std::string> get();

namespace detail {
template <class M>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {
    using Elem = X;
};
template <class A>
constexpr ValueKind valueKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>)
        return ValueKind::String;
    else {
        static_assert(std::is_same_v<D, SceneObject*>,
                      "operation arguments: int, float, bool, string, object");
        return ValueKind::Object;
    }
}
template <class A>
decltype(auto) fromValue(const Value& v) {
    return std::get<std::remove_cvref_t<A>>(v);
}
}  // namespace detail

template <class T>
struct TypeInfo : TypeInfoBase {
    static void* self(void* o) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(o));
        else
            return o;
    }

    template <class M>
    TypeInfo& field(const char* n, M T::*m) {
        FieldInfo f;
        f.name = n;
        f.access = [m](void* o) -> void* { return &(static_cast<T*>(self(o))->*m); };
        describeKind<M>(f);
        fields.push_back(std::move(f));
        return *this;
    }

    // A read-only field: what the getter returns, as the component sees the engine now. The value is
    // held in the field's description until its next read, so a probe writes it as any member.
    template <class M>
    TypeInfo& reading(const char* n, M (T::*get)() const) {
        static_assert(std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, bool> ||
                          std::is_same_v<M, std::string>,
                      "read-only fields: int, float, bool, string");
        static_assert(std::is_base_of_v<Component, T>,
                      "read-only fields show a component's view of the engine");
        FieldInfo f;
        f.name = n;
        f.readOnly = true;
        auto held = std::make_shared<M>();
        f.access = [get, held](void* o) -> void* {
            *held = (static_cast<const T*>(self(o))->*get)();
            return held.get();
        };
        describeKind<M>(f);
        fields.push_back(std::move(f));
        return *this;
    }

    // Operation by name. A member returning Sequence becomes a timed sequence of that name.
    template <class R, class... A>
    TypeInfo& op(const char* n, R (T::*m)(A...)) {
        OpInfo o;
        o.name = n;
        o.params = {detail::valueKindOf<A>()...};
        std::string name = n;
        if constexpr (std::is_same_v<R, Sequence>) {
            o.sequence = true;
            o.call = [m, name](Component& c, std::span<const Value> args) {
                T& t = static_cast<T&>(c);
                callSequence(t, name, m, args, std::index_sequence_for<A...>{});
            };
        } else {
            o.call = [m](Component& c, std::span<const Value> args) {
                T& t = static_cast<T&>(c);
                callPlain(t, m, args, std::index_sequence_for<A...>{});
            };
        }
        ops.push_back(std::move(o));
        return *this;
    }

    // The reference described last may be left out of a scene file: the component finds or sets it
    // itself. Every other object or component reference must be authored, or the load stops.
    TypeInfo& optional() {
        fields.back().optional = true;
        return *this;
    }

    // Takes over the fields and operations already described for a registered base type.
    TypeInfo& inherit(const TypeInfoBase& base) {
        fields.insert(fields.end(), base.fields.begin(), base.fields.end());
        ops.insert(ops.end(), base.ops.begin(), base.ops.end());
        return *this;
    }

private:
    template <class R, class... A, size_t... I>
    static void callPlain(T& t, R (T::*m)(A...), [[maybe_unused]] std::span<const Value> args,
                          std::index_sequence<I...>) {
        (t.*m)(detail::fromValue<A>(args[I])...);
    }
    template <class R, class... A, size_t... I>
    static void callSequence(T& t, const std::string& name, R (T::*m)(A...),
                             [[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
        t.startSequence(name, (t.*m)(detail::fromValue<A>(args[I])...));
    }

    template <class M>
    static void describeKind(FieldInfo& f);
};

template <class R>
const TypeInfoBase* recordInfo();

template <class T>
template <class M>
void TypeInfo<T>::describeKind(FieldInfo& f) {
    if constexpr (std::is_same_v<M, int>)
        f.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        f.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, bool>)
        f.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, std::string>)
        f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        f.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        f.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
        f.kind = FieldKind::Color;
    else if constexpr (std::is_enum_v<M>) {
        f.kind = FieldKind::Enum;
        f.enumNames = EnumNames<M>::get();
        f.setEnum = [](void* member, int value) { *static_cast<M*>(member) = static_cast<M>(value); };
        f.getEnum = [](const void* member) { return static_cast<int>(*static_cast<const M*>(member)); };
    } else if constexpr (std::is_same_v<M, SceneObject*>)
        f.kind = FieldKind::Object;
    else if constexpr (std::is_same_v<M, const SceneTemplate*>)
        f.kind = FieldKind::Template;
    else if constexpr (std::is_same_v<M, const SoundClip*>)
        f.kind = FieldKind::Sound;
    else if constexpr (std::is_pointer_v<M>) {
        using C = std::remove_pointer_t<M>;
        static_assert(std::is_base_of_v<Component, C>, "pointer fields reference objects or components");
        f.kind = FieldKind::ComponentRef;
        f.refType = &typeid(C);
        f.store = [](void* member, Component* c) {
            C* p = dynamic_cast<C*>(c);
            if (!p && c) return false;
            *static_cast<C**>(member) = p;
            return true;
        };
        f.component = [](const void* member, size_t) -> Component* {
            return *static_cast<C* const*>(member);
        };
    } else if constexpr (detail::IsVector<M>::value) {
        using E = typename detail::IsVector<M>::Elem;
        if constexpr (std::is_same_v<E, SceneObject*>)
            f.kind = FieldKind::ObjectArray;
        else if constexpr (std::is_same_v<E, Binding>)
            f.kind = FieldKind::Bindings;
        else if constexpr (std::is_same_v<E, int>)
            f.kind = FieldKind::IntArray;
        else if constexpr (std::is_same_v<E, float>)
            f.kind = FieldKind::FloatArray;
        else if constexpr (std::is_same_v<E, std::string>)
            f.kind = FieldKind::StringArray;
        else if constexpr (std::is_same_v<E, Vec3>)
            f.kind = FieldKind::Vec3Array;
        else if constexpr (std::is_pointer_v<E>) {
            using C = std::remove_pointer_t<E>;
            static_assert(std::is_base_of_v<Component, C>);
            f.kind = FieldKind::ComponentArray;
            f.refType = &typeid(C);
            f.store = [](void* member, Component* c) {
                C* p = dynamic_cast<C*>(c);
                if (!p && c) return false;
                static_cast<std::vector<C*>*>(member)->push_back(p);
                return true;
            };
            f.clear = [](void* member) { static_cast<std::vector<C*>*>(member)->clear(); };
            f.component = [](const void* member, size_t i) -> Component* {
                return (*static_cast<const std::vector<C*>*>(member))[i];
            };
            f.size = [](const void* member) { return static_cast<const std::vector<C*>*>(member)->size(); };
        } else {
            f.kind = FieldKind::RecordArray;
            f.record = recordInfo<E>();
            f.resize = [](void* member, size_t n) {
                auto* v = static_cast<std::vector<E>*>(member);
                v->clear();
                v->resize(n);
            };
            f.element = [](void* member, size_t i) -> void* {
                return &(*static_cast<std::vector<E>*>(member))[i];
            };
            f.size = [](const void* member) { return static_cast<const std::vector<E>*>(member)->size(); };
        }
    } else {
        f.kind = FieldKind::Record;
        f.record = recordInfo<M>();
    }
}

// A plain struct with a static describe(TypeInfo<R>&) used as a nested record in scene files.
template <class R>
const TypeInfoBase* recordInfo() {
    static const TypeInfo<R>* info = [] {
        auto* t = new TypeInfo<R>();
        R::describe(*t);
        return t;
    }();
    return info;
}

}  // namespace qb
