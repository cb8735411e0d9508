#include "platform/engine/ComponentDocs.h"

#include "platform/engine/Component.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/Registry.h"

namespace qb {

namespace {

// A table cell: a '|' would end it early.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

void describeType(const TypeInfoBase& type, std::string& out) {
    out += "\n## " + type.name + "\n\n";
    if (type.fields.empty()) {
        out += "No authored fields.\n";
    } else {
        // Defaults are read off a new component, so they are what a scene file gets when it leaves
        // the field out.
        const std::unique_ptr<Component> fresh = type.create();
        void* owner = static_cast<void*>(fresh.get());
        out += "| Field | Kind | Default |\n| --- | --- | --- |\n";
        for (const FieldInfo& f : type.fields) {
            if (f.readOnly) {
                out += "| `" + f.name + "` | " + cell(FieldKinds::describe(f)) + " | read-only |\n";
                continue;
            }
            const nlohmann::json value = FieldKinds::write(f, f.access(owner));
            const bool required = !f.optional && value.is_null() &&
                                  (f.kind == FieldKind::Object || f.kind == FieldKind::ComponentRef);
            const std::string shown =
                required
                    ? "required"
                    : "`" + cell(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + "`";
            out += "| `" + f.name + "` | " + cell(FieldKinds::describe(f)) + " | " + shown + " |\n";
        }
    }
    out += "\n";
    if (type.ops.empty()) {
        out += "No operations.\n";
        return;
    }
    out += "Operations:\n\n";
    for (const OpInfo& op : type.ops)
        out += "- `" + op.signature() + "`" + (op.sequence ? " (timed sequence)" : "") + "\n";
}

}  // namespace

std::string ComponentDocs::markdown(const Registry& registry) {
    std::string out =
        "# Components\n\n"
        "Every component type a scene file can name: its fields, in declaration order, with their kind and\n"
        "default, and the operations that bindings, delayed calls and the headless `call` command can "
        "name. A reference whose default is \"required\" must be authored, or the scene does not load.\n"
        "A \"read-only\" field shows the running engine's state to `probe`; a scene file cannot set it.\n\n"
        "Generated: `build/quillborn --describe > docs/components.md`. Do not edit by hand.\n";
    for (const TypeInfoBase* type : registry.types())
        if (type->create) describeType(*type, out);
    return out;
}

}  // namespace qb
