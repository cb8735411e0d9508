/*
 * Converts fields between JSON and C++ memory through a table with one row per FieldKind.
 * FieldKinds::read and write pick the row by the field's kind and pass an untyped pointer to the
 * member, which the row's function casts back to the type that kind stands for. Records go through
 * the table again for their own fields, so they can nest. References and bindings are only checked
 * for shape here and then handed to the FieldSource, which finishes them later. A bad value ends
 * the read with a FieldError naming the spot, and whatever was read before it stays in the member.
 */
#include "platform/engine/FieldKinds.h"

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/SoundClip.h"

namespace qb {

using json = nlohmann::json;

namespace {

// Label of one element: index 2 of "Type.field" becomes "Type.field[2]".
std::string at(const std::string& label, size_t i) {
    return label + "[" + std::to_string(i) + "]";
}

// The kind may differ from the field's own. List readers pass the element's kind, so a bad entry
// in an integer list reports "expected an integer" and not "expected an array of integers".
[[noreturn]] void expected(const std::string& label, FieldKind kind) {
    throw FieldError(label, std::string("expected ") + FieldKinds::of(kind).expected);
}

// Only checks the shape; callers walk the elements themselves. They call it before clearing or
// resizing the member, so a value that is no array leaves the old contents in place.
void readArray(const FieldInfo& f, const json& v, const std::string& label) {
    if (!v.is_array()) expected(label, f.kind);
}

// ---- plain values and lists of them

template <class T>
void readPlain(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource&) {
    // The cast is unchecked: T has to be the member's real type, which rests on the row in kKinds
    // pairing kind and T correctly.
    if (!readJson(v, *static_cast<T*>(m))) expected(label, f.kind);
}

template <class T>
json writePlain(const FieldInfo&, const void* m) {
    return jsonOf(*static_cast<const T*>(m));
}

// Replaces the list instead of adding to it. Each element is parsed into a fresh T, so a bad one
// is not appended, but those before it stay: [1, 2, "x"] read as integers leaves 1 and 2 and
// throws for index 2.
template <class T, FieldKind Element>
void readList(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource&) {
    readArray(f, v, label);
    auto& out = *static_cast<std::vector<T>*>(m);
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        T x{};
        if (!readJson(v[i], x)) expected(at(label, i), Element);
        out.push_back(std::move(x));
    }
}

template <class T>
json writeList(const FieldInfo&, const void* m) {
    // Starting from array() makes an empty list come out as [] and not as null.
    json out = json::array();
    for (const T& x : *static_cast<const std::vector<T>*>(m)) out.push_back(jsonOf(x));
    return out;
}

// ---- enumerations: by member name only, as an index would change meaning when members are reordered

std::string enumNames(const FieldInfo& f) {
    std::string names;
    for (const std::string& e : f.enumNames) names += (names.empty() ? "" : ", ") + e;
    return names;
}

// The position of the matching name is passed to setEnum as the value, so enumNames must be in
// value order from 0: with (Idle, Patrol), "Patrol" stores 1. The match is exact, including case.
void readEnum(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource&) {
    if (v.is_string())
        for (size_t i = 0; i < f.enumNames.size(); ++i)
            if (f.enumNames[i] == v.get_ref<const std::string&>()) return f.setEnum(m, static_cast<int>(i));
    // Simple values are quoted back as JSON; an array or object is named by its type only, which
    // keeps the message to one line.
    throw FieldError(
        label, "expected one of " + enumNames(f) + ", not " + (v.is_structured() ? v.type_name() : v.dump()));
}

// A value outside the names is written as its number. That shows the stray value but does not read
// back, since readEnum takes names only.
json writeEnum(const FieldInfo& f, const void* m) {
    const int n = f.getEnum(m);
    if (n >= 0 && static_cast<size_t>(n) < f.enumNames.size()) return f.enumNames[n];
    return n;
}

// ---- references to objects and components, resolved by the loader once the file is built

bool isReference(const json& v) {
    // rfind from position 0 can match only at the start, so this is a prefix test. What follows
    // the '@' is left to the FieldSource.
    return v.is_string() && v.get_ref<const std::string&>().rfind('@', 0) == 0;
}

void readRef(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    // Game code uses an authored reference without testing it: one left empty is left out instead.
    if (v.is_null())
        throw FieldError(label, "a reference cannot be null; leave the field out to keep its default");
    if (!isReference(v)) expected(label, f.kind);
    // The member is not written here. The source gets its address and fills it once the objects
    // exist, so the member must not move in between.
    src.reference(f, m, v, label);
}

// Reads both kinds of list. An object list has one known vector type, while a component list's
// element type is known only to the field, so that one is cleared through f.clear. Null entries
// are passed on, unlike a null in a single reference.
void readRefList(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    readArray(f, v, label);
    if (f.kind == FieldKind::ObjectArray)
        static_cast<std::vector<SceneObject*>*>(m)->clear();
    else
        f.clear(m);
    const FieldKind element = f.kind == FieldKind::ObjectArray ? FieldKind::Object : FieldKind::ComponentRef;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_null() && !isReference(v[i])) expected(at(label, i), element);
        // m is the list itself for each entry, not a slot in it.
        src.reference(f, m, v[i], at(label, i));
    }
}

json objectRef(const SceneObject* o) {
    return o ? json("@" + o->path()) : json(nullptr);
}

// Gives "@path#Type", or just "@path" for a component that has no type information.
json componentRef(const Component* c) {
    if (!c) return nullptr;
    return "@" + c->object().path() + (c->type() ? "#" + c->type()->name : "");
}

// m is the address of the pointer member, hence the extra level of indirection.
json writeObject(const FieldInfo&, const void* m) {
    return objectRef(*static_cast<SceneObject* const*>(m));
}

json writeObjects(const FieldInfo&, const void* m) {
    json out = json::array();
    for (const SceneObject* o : *static_cast<const std::vector<SceneObject*>*>(m))
        out.push_back(objectRef(o));
    return out;
}

// The member's exact pointer type is known only to the field, so a single reference is fetched
// through the list accessor as index 0.
json writeComponent(const FieldInfo& f, const void* m) {
    return componentRef(f.component(m, 0));
}

json writeComponents(const FieldInfo& f, const void* m) {
    json out = json::array();
    for (size_t i = 0, n = f.size(m); i < n; ++i) out.push_back(componentRef(f.component(m, i)));
    return out;
}

// ---- templates and sound clips, by name with their prefix

std::string prefixed(const FieldInfo& f, const json& v, const char* prefix, const std::string& label) {
    // Checks the prefix and strips it: with "sound:", the value "sound:click" gives "click". A
    // bare "sound:" passes too and hands an empty name to the source's lookup.
    const std::string p = prefix;
    if (!v.is_string() || v.get_ref<const std::string&>().rfind(p, 0) != 0) expected(label, f.kind);
    return v.get<std::string>().substr(p.size());
}

// Null leaves the member as it was; it does not reset it to nullptr. Otherwise the member points
// at the source's own template without owning it, so the template has to outlive the member.
void readTemplate(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    if (v.is_null()) return;
    *static_cast<const SceneTemplate**>(m) = &src.templateNamed(prefixed(f, v, "template:", label), label);
}

json writeTemplate(const FieldInfo&, const void* m) {
    const SceneTemplate* t = *static_cast<const SceneTemplate* const*>(m);
    return t ? json("template:" + t->name) : json(nullptr);
}

// Null and ownership work as in readTemplate.
void readSound(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    if (v.is_null()) return;
    *static_cast<const SoundClip**>(m) = &src.sound(prefixed(f, v, "sound:", label), label);
}

json writeSound(const FieldInfo&, const void* m) {
    const SoundClip* s = *static_cast<const SoundClip* const*>(m);
    return s ? json("sound:" + s->name()) : json(nullptr);
}

// ---- records: nested JSON objects of their own fields

void readRecordAt(const TypeInfoBase& rec, void* m, const json& v, const std::string& label,
                  FieldSource& src) {
    // The loop below walks the keys in the JSON, not the record's fields, so a field the file
    // leaves out keeps its current value.
    if (!v.is_object())
        throw FieldError(label, std::string("expected ") + FieldKinds::of(FieldKind::Record).expected);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string l = label + "." + it.key();
        const FieldInfo* f = rec.field(it.key());
        // A misspelt key fails here instead of being dropped silently.
        if (!f) throw FieldError(l, "unknown field");
        // Goes back through the table, with the label growing on the way: key "speed" in
        // "Type.items[1]" is reported as "Type.items[1].speed".
        FieldKinds::read(*f, f->access(m), *it, l, src);
    }
}

// Writes every field of the record, whether or not it still has its default.
json writeRecordAt(const TypeInfoBase& rec, const void* m) {
    json out = json::object();
    // access() only finds the member; nothing is written through it.
    for (const FieldInfo& f : rec.fields) out[f.name] = FieldKinds::write(f, f.access(const_cast<void*>(m)));
    return out;
}

void readRecord(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    readRecordAt(*f.record, m, v, label, src);
}

json writeRecord(const FieldInfo& f, const void* m) {
    return writeRecordAt(*f.record, m);
}

// The list gets its final size before any element is read. References and bindings inside a record
// are completed later through their member's address, and growing the list while reading could
// move those members.
void readRecords(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    readArray(f, v, label);
    f.resize(m, v.size());
    for (size_t i = 0; i < v.size(); ++i) readRecordAt(*f.record, f.element(m, i), v[i], at(label, i), src);
}

json writeRecords(const FieldInfo& f, const void* m) {
    json out = json::array();
    // element() takes a non-const pointer; the records are only read through it.
    for (size_t i = 0, n = f.size(m); i < n; ++i)
        out.push_back(writeRecordAt(*f.record, f.element(const_cast<void*>(m), i)));
    return out;
}

// ---- bindings: operations called by name, checked once every object of the file exists

void readBindings(const FieldInfo& f, void* m, const json& v, const std::string& label, FieldSource& src) {
    readArray(f, v, label);
    auto& out = *static_cast<std::vector<Binding>*>(m);
    out.clear();
    // Sized in one go because src.binding receives a reference to out[i] that must stay valid
    // until the binding is checked; appending one by one could reallocate.
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string l = at(label, i);
        const json& b = v[i];
        // contains() has to come before b["op"]: on a const json, operator[] with a missing key is
        // undefined behaviour.
        if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["op"].is_string())
            throw FieldError(l,
                             "a binding is {\"target\": \"@path#Type\", \"op\": \"name\", \"args\": [...]}");
        // "args" is the one optional key, so a typo such as "arg" must be refused or it would pass
        // for a binding without arguments.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "args")
                throw FieldError(l, "unknown binding key \"" + it.key() + "\"");
        if (b.contains("args") && !b["args"].is_array()) throw FieldError(l, "\"args\" must be an array");
        if (!isReference(b["target"]))
            throw FieldError(l, "a binding's target is a reference \"@path#Type\"");
        src.binding(out[i], b, l);
    }
}

// Object pointers are spelled as references and return before the visit. The lambda still needs a
// branch for them, because std::visit compiles it for each alternative of the variant.
json valueOf(const Value& v) {
    if (const auto* o = std::get_if<SceneObject*>(&v)) return objectRef(*o);
    return std::visit(
        [](const auto& x) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, SceneObject*>)
                return nullptr;
            else
                return jsonOf(x);
        },
        v);
}

// A missing target or operation is written as null, so an incomplete binding can still be printed.
json writeBindings(const FieldInfo&, const void* m) {
    json out = json::array();
    for (const Binding& b : *static_cast<const std::vector<Binding>*>(m)) {
        json args = json::array();
        for (const Value& a : b.args) args.push_back(valueOf(a));
        // nlohmann builds an object from a braced list when each item is a pair that starts with a
        // string.
        out.push_back({{"target", componentRef(b.target)},
                       {"op", b.op ? json(b.op->name) : json(nullptr)},
                       {"args", std::move(args)}});
    }
    return out;
}

// clang-format off
constexpr FieldKindInfo kKinds[] = {
    {FieldKind::Int, "integer", "an integer", readPlain<int>, writePlain<int>},
    {FieldKind::Float, "number", "a number", readPlain<float>, writePlain<float>},
    {FieldKind::Bool, "bool", "true or false", readPlain<bool>, writePlain<bool>},
    {FieldKind::String, "string", "a string", readPlain<std::string>, writePlain<std::string>},
    {FieldKind::Vec2, "vec2 [x, y]", "an array of 2 numbers", readPlain<Vec2>, writePlain<Vec2>},
    {FieldKind::Vec3, "vec3 [x, y, z]", "an array of 3 numbers", readPlain<Vec3>, writePlain<Vec3>},
    {FieldKind::Color, "colour [r, g, b, a]", "a colour [r, g, b] or [r, g, b, a]", readPlain<Color>, writePlain<Color>},
    {FieldKind::Enum, "enum", "a member name", readEnum, writeEnum},
    {FieldKind::Object, "object reference", "a reference \"@path\"", readRef, writeObject},
    {FieldKind::ComponentRef, "component reference", "a reference \"@path\" or \"@path#Type\"", readRef, writeComponent},
    {FieldKind::Template, "template", "\"template:Name\"", readTemplate, writeTemplate},
    {FieldKind::Sound, "sound", "\"sound:name\"", readSound, writeSound},
    {FieldKind::ObjectArray, "object references", "an array of references", readRefList, writeObjects},
    {FieldKind::ComponentArray, "component references", "an array of references", readRefList, writeComponents},
    {FieldKind::IntArray, "integers", "an array of integers", readList<int, FieldKind::Int>, writeList<int>},
    {FieldKind::FloatArray, "numbers", "an array of numbers", readList<float, FieldKind::Float>, writeList<float>},
    {FieldKind::StringArray, "strings", "an array of strings", readList<std::string, FieldKind::String>, writeList<std::string>},
    {FieldKind::Vec3Array, "vec3 list", "an array of [x, y, z]", readList<Vec3, FieldKind::Vec3>, writeList<Vec3>},
    {FieldKind::Record, "record", "a record (JSON object)", readRecord, writeRecord},
    {FieldKind::RecordArray, "records", "an array of records", readRecords, writeRecords},
    {FieldKind::Bindings, "bindings", "an array of bindings", readBindings, writeBindings},
};
// clang-format on

constexpr bool inKindOrder() {
    // Row i must hold kind i, which is what lets of() index the table directly.
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<size_t>(kKinds[i].kind) != i) return false;
    return true;
}
// Both checks are needed: a table that lacks its last rows is still in order, so only the size
// check catches that. The size check names Bindings as the last kind; a kind added after it must
// take its place there.
static_assert(inKindOrder(), "one row per FieldKind, in the enumeration's order");
static_assert(std::size(kKinds) == static_cast<size_t>(FieldKind::Bindings) + 1, "a FieldKind without a row");

}  // namespace

// There is no range check, so kind must be a real enumerator.
const FieldKindInfo& FieldKinds::of(FieldKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

// Calls itself for a record's fields, giving for example "record {speed: number, mode: enum (Idle,
// Patrol)}". This relies on a record type not containing itself, directly or through a list.
std::string FieldKinds::describe(const FieldInfo& f) {
    std::string out = of(f.kind).name;
    if (!f.enumNames.empty()) out += " (" + enumNames(f) + ")";
    if (f.refType)
        if (const TypeInfoBase* t = registry().find(*f.refType)) out += " (" + t->name + ")";
    if (f.record) {
        std::string fields;
        for (const FieldInfo& r : f.record->fields)
            fields += (fields.empty() ? "" : ", ") + r.name + ": " + describe(r);
        out += " {" + fields + "}";
    }
    return out;
}

}  // namespace qb
