#pragma once
// Each field kind said once: how a scene file's JSON becomes the field, what the docs call it, and
// how the field's value is written back as JSON (probes, defaults in --describe). One row a kind, in
// the table in FieldKinds.cpp, indexed by FieldKind.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/TypeInfo.h"

namespace qb {

// A field that cannot be read: which ("Type.field[2]") and why, in one line.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string label, const std::string& what)
        : std::runtime_error(what), label(std::move(label)) {}
    std::string label;
};

// What a reader needs from the file being loaded beyond the value itself. Each throws FieldError.
class FieldSource {
public:
    // Object and component references resolve once every object of the file exists. `ref` is a
    // string "@path" or "@path#Type", or null in a list; a list field gets the found one appended.
    virtual void reference(const FieldInfo& f, void* member, const nlohmann::json& ref,
                           const std::string& label) = 0;
    // A binding {"target", "op", "args"} of the right shape, checked once every object exists.
    virtual void binding(Binding& out, const nlohmann::json& b, const std::string& label) = 0;
    virtual const SceneTemplate& templateNamed(const std::string& name, const std::string& label) = 0;
    virtual const SoundClip& sound(const std::string& name, const std::string& label) = 0;

protected:
    ~FieldSource() = default;
};

struct FieldKindInfo {
    using Read = void (*)(const FieldInfo& f, void* member, const nlohmann::json& v, const std::string& label,
                          FieldSource& source);
    using Write = nlohmann::json (*)(const FieldInfo& f, const void* member);

    FieldKind kind;
    const char* name;      // in the docs: "integer", "object reference", ...
    const char* expected;  // in errors: "expected an integer"
    Read read;
    Write write;
};

class FieldKinds {
public:
    static const FieldKindInfo& of(FieldKind kind);
    // The member of `f` from its authored JSON; throws FieldError naming `label` or a part of it.
    static void read(const FieldInfo& f, void* member, const nlohmann::json& v, const std::string& label,
                     FieldSource& source) {
        of(f.kind).read(f, member, v, label, source);
    }
    static nlohmann::json write(const FieldInfo& f, const void* member) {
        return of(f.kind).write(f, member);
    }
    // The kind's name with what the field adds: "enum (Idle, Patrol)", "component reference (Text)".
    static std::string describe(const FieldInfo& f);
};

}  // namespace qb
