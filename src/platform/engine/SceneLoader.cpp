#include "platform/engine/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

using json = nlohmann::json;

namespace {

json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw SceneError(path.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw SceneError(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

void collectIncludes(const json& objects, const std::filesystem::path& dir, const std::string& file,
                     std::map<std::string, json, std::less<>>& out) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object()) continue;
        if (auto it = o.find("include"); it != o.end()) {
            if (!it->is_string()) throw SceneError(file + ": \"include\" must name a file under scenes/");
            std::string inc = it->get<std::string>();
            if (inc.find("..") != std::string::npos || (!inc.empty() && inc[0] == '/'))
                throw SceneError(file + ": include \"" + inc + "\" must stay inside scenes/");
            if (out.count(inc)) continue;
            std::filesystem::path p = dir / inc;
            json j = readJsonFile(p);
            out.emplace(inc, j);
            collectIncludes(json::array({j}), dir, p.string(), out);
        }
        if (auto it = o.find("children"); it != o.end()) collectIncludes(*it, dir, file, out);
    }
}

// Builds objects from JSON into a scene and resolves their references afterwards.
class Builder {
public:
    Builder(SceneLoader& loader, Scene& scene, const std::filesystem::path& scenesDir,
            const std::map<std::string, json, std::less<>>* includes)
        : loader_(loader), scene_(scene), scenesDir_(scenesDir), includes_(includes) {}

    // References resolve within this object's subtree (templates) instead of the whole scene.
    void setLocalRoot(SceneObject* root) { localRoot_ = root; }

    SceneObject& object(const json& j, SceneObject* parent, const std::string& file) {
        if (!j.is_object()) fail(file, parent ? parent->path() + "/?" : "?", "", "an object must be a JSON object");
        if (auto inc = j.find("include"); inc != j.end()) {
            if (j.size() != 1) fail(file, parent ? parent->path() : "", "include", "an include stands alone");
            auto it = includes_ ? includes_->find(inc->get<std::string>()) : decltype(includes_->end()){};
            if (!includes_ || it == includes_->end())
                fail(file, parent ? parent->path() : "", "include", "file not found");
            return object(it->second, parent, (scenesDir_ / it->first).string());
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string())
            fail(file, parent ? parent->path() + "/?" : "?", "name", "every object needs a name");
        SceneObject& o = scene_.createObject(nameIt->get<std::string>(), parent);
        const std::string path = o.path();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) fail(file, path, key, "expected a string");
                o.setTag(v.get<std::string>());
            } else if (key == "layer") {
                if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                    fail(file, path, key, "expected an integer 0 to 31");
                o.setLayer(v.get<int>());
            } else if (key == "active") {
                if (!v.is_boolean()) fail(file, path, key, "expected true or false");
                o.setAuthoredActive(v.get<bool>());
            } else if (key == "position") {
                o.setLocalPosition(vec3(v, file, path, key));
            } else if (key == "rotation") {
                o.setLocalRotation(Quat::euler(vec3(v, file, path, key)));
            } else if (key == "scale") {
                o.setLocalScale(vec3(v, file, path, key));
            } else if (key != "components" && key != "children") {
                fail(file, path, key, "unknown object key");
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail(file, path, "components", "expected an array");
            for (const json& cj : *it) component(o, cj, file, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail(file, path, "children", "expected an array");
            for (const json& ch : *it) object(ch, &o, file);
        }
        return o;
    }

    void resolve() {
        for (Pending& p : pending_) resolveOne(p);
        pending_.clear();
    }

    [[noreturn]] static void fail(const std::string& file, const std::string& path, const std::string& field,
                                  const std::string& what) {
        std::string msg = file + ": object \"" + path + "\"";
        if (!field.empty()) msg += ", field \"" + field + "\"";
        throw SceneError(msg + ": " + what);
    }

private:
    enum class RefKind { Object, ObjectElem, Component, ComponentElem, BindingTarget, BindingArg };
    struct Pending {
        RefKind kind;
        std::string file, path, field;
        json value;
        void* member;
        const FieldInfo* info;
        Binding* binding = nullptr;
        size_t argIndex = 0;
    };

    static Vec3 vec3(const json& v, const std::string& file, const std::string& path, const std::string& field) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(file, path, field, "expected an array of 3 numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void component(SceneObject& o, const json& cj, const std::string& file, const std::string& path) {
        if (!cj.is_object()) fail(file, path, "components", "each component must be a JSON object");
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) fail(file, path, "type", "every component needs a \"type\"");
        const std::string typeName = t->get<std::string>();
        const TypeInfoBase* type = registry().find(typeName);
        if (!type || !type->create) fail(file, path, "type", "unknown component type \"" + typeName + "\"");
        Component& c = o.addComponent(registry().create(*type));
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            std::string label = typeName + "." + key;
            if (key == "enabled") {
                if (!it->is_boolean()) fail(file, path, label, "expected true or false");
                c.setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) fail(file, path, label, "unknown field of " + typeName);
            value(*f, f->access(static_cast<void*>(&c)), *it, file, path, label);
        }
    }

    void value(const FieldInfo& f, void* m, const json& v, const std::string& file, const std::string& path,
               const std::string& label) {
        auto expect = [&](bool ok, const char* what) {
            if (!ok) fail(file, path, label, std::string("expected ") + what);
        };
        auto array = [&](const char* what) {
            expect(v.is_array(), what);
            return v.size();
        };
        switch (f.kind) {
            case FieldKind::Int: expect(v.is_number_integer(), "an integer"); *static_cast<int*>(m) = v.get<int>(); break;
            case FieldKind::Float: expect(v.is_number(), "a number"); *static_cast<float*>(m) = v.get<float>(); break;
            case FieldKind::Bool: expect(v.is_boolean(), "true or false"); *static_cast<bool*>(m) = v.get<bool>(); break;
            case FieldKind::String: expect(v.is_string(), "a string"); *static_cast<std::string*>(m) = v.get<std::string>(); break;
            case FieldKind::Vec3: *static_cast<Vec3*>(m) = vec3(v, file, path, label); break;
            case FieldKind::Color: {
                bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
                for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
                expect(ok, "a colour [r, g, b] or [r, g, b, a]");
                *static_cast<Color*>(m) = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                           v.size() == 4 ? v[3].get<float>() : 1.0f};
                break;
            }
            case FieldKind::Enum: {
                int n = -1;
                if (v.is_string()) {
                    for (size_t i = 0; i < f.enumNames.size(); ++i)
                        if (f.enumNames[i] == v.get<std::string>()) n = static_cast<int>(i);
                } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < int(f.enumNames.size())) {
                    n = v.get<int>();
                }
                expect(n >= 0, "one of the enumeration's member names");
                *static_cast<int*>(m) = n;
                break;
            }
            case FieldKind::Object: refString(v, file, path, label); pend(RefKind::Object, m, f, v, file, path, label); break;
            case FieldKind::ComponentRef: refString(v, file, path, label); pend(RefKind::Component, m, f, v, file, path, label); break;
            case FieldKind::Template: {
                if (v.is_null()) break;
                const std::string prefix = "template:";
                expect(v.is_string() && v.get<std::string>().rfind(prefix, 0) == 0, "\"template:Name\"");
                std::string name = v.get<std::string>().substr(prefix.size());
                try {
                    *static_cast<const SceneTemplate**>(m) = &loader_.templateNamed(name, scene_.engine());
                } catch (const SceneError& e) {
                    fail(file, path, label, std::string("template \"") + name + "\": " + e.what());
                }
                break;
            }
            case FieldKind::ObjectArray:
            case FieldKind::ComponentArray: {
                size_t n = array("an array of references");
                for (size_t i = 0; i < n; ++i) {
                    std::string l = label + "[" + std::to_string(i) + "]";
                    refString(v[i], file, path, l);
                    pend(f.kind == FieldKind::ObjectArray ? RefKind::ObjectElem : RefKind::ComponentElem, m, f, v[i],
                         file, path, l);
                }
                break;
            }
            case FieldKind::IntArray: {
                size_t n = array("an array of integers");
                auto& out = *static_cast<std::vector<int>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) {
                    expect(v[i].is_number_integer(), "an array of integers");
                    out.push_back(v[i].get<int>());
                }
                break;
            }
            case FieldKind::FloatArray: {
                size_t n = array("an array of numbers");
                auto& out = *static_cast<std::vector<float>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) {
                    expect(v[i].is_number(), "an array of numbers");
                    out.push_back(v[i].get<float>());
                }
                break;
            }
            case FieldKind::StringArray: {
                size_t n = array("an array of strings");
                auto& out = *static_cast<std::vector<std::string>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) {
                    expect(v[i].is_string(), "an array of strings");
                    out.push_back(v[i].get<std::string>());
                }
                break;
            }
            case FieldKind::Vec3Array: {
                size_t n = array("an array of [x, y, z]");
                auto& out = *static_cast<std::vector<Vec3>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) out.push_back(vec3(v[i], file, path, label + "[" + std::to_string(i) + "]"));
                break;
            }
            case FieldKind::Record: record(*f.record, m, v, file, path, label); break;
            case FieldKind::RecordArray: {
                size_t n = array("an array of records");
                for (size_t i = 0; i < n; ++i)
                    record(*f.record, f.append(m), v[i], file, path, label + "[" + std::to_string(i) + "]");
                break;
            }
            case FieldKind::Bindings: {
                size_t n = array("an array of bindings");
                auto& out = *static_cast<std::vector<Binding>*>(m);
                out.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    std::string l = label + "[" + std::to_string(i) + "]";
                    const json& b = v[i];
                    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["op"].is_string())
                        fail(file, path, l, "a binding is {\"target\": \"@path#Type\", \"op\": \"name\", \"args\": [...]}");
                    for (auto it = b.begin(); it != b.end(); ++it)
                        if (it.key() != "target" && it.key() != "op" && it.key() != "args")
                            fail(file, path, l, "unknown binding key \"" + it.key() + "\"");
                    if (b.contains("args") && !b["args"].is_array()) fail(file, path, l, "\"args\" must be an array");
                    refString(b["target"], file, path, l);
                    Pending p{RefKind::BindingTarget, file, path, l, b, nullptr, &f, &out[i]};
                    pending_.push_back(std::move(p));
                }
                break;
            }
        }
    }

    void record(const TypeInfoBase& rec, void* m, const json& v, const std::string& file, const std::string& path,
                const std::string& label) {
        if (!v.is_object()) fail(file, path, label, "expected a record (JSON object)");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* f = rec.field(it.key());
            std::string l = label + "." + it.key();
            if (!f) fail(file, path, l, "unknown field");
            value(*f, f->access(m), *it, file, path, l);
        }
    }

    static void refString(const json& v, const std::string& file, const std::string& path, const std::string& label) {
        if (v.is_null()) return;
        if (!v.is_string() || v.get<std::string>().rfind('@', 0) != 0)
            fail(file, path, label, "expected a reference \"@path\" or \"@path#Type\", or null");
    }

    void pend(RefKind k, void* m, const FieldInfo& f, const json& v, const std::string& file, const std::string& path,
              const std::string& label) {
        pending_.push_back({k, file, path, label, v, m, &f});
    }

    SceneObject* findObject(std::string_view ref) const {
        if (!localRoot_) return scene_.find(ref);
        const std::string& rootName = localRoot_->name();
        if (ref == rootName) return localRoot_;
        if (ref.size() > rootName.size() && ref.substr(0, rootName.size()) == rootName && ref[rootName.size()] == '/')
            return localRoot_->findPath(ref.substr(rootName.size() + 1));
        if (ref.find('/') != std::string_view::npos) return nullptr;
        SceneObject* found = nullptr;
        std::vector<SceneObject*> stack{localRoot_};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->name() == ref) {
                if (found) return nullptr;
                found = o;
            }
            for (SceneObject* c : o->children()) stack.push_back(c);
        }
        return found;
    }

    // Splits "@path#Type" and finds the object; fails on a dangling reference.
    SceneObject* target(const Pending& p, const json& v, const TypeInfoBase** type) const {
        std::string s = v.get<std::string>().substr(1);
        *type = nullptr;
        if (size_t hash = s.find('#'); hash != std::string::npos) {
            std::string typeName = s.substr(hash + 1);
            s.resize(hash);
            *type = registry().find(typeName);
            if (!*type) fail(p.file, p.path, p.field, "unknown component type \"" + typeName + "\" in reference");
        }
        SceneObject* o = findObject(s);
        if (!o) {
            bool ambiguous = !localRoot_ && s.find('/') == std::string::npos && scene_.findAllNamed(s).size() > 1;
            fail(p.file, p.path, p.field,
                 ambiguous ? "reference \"@" + s + "\" names several objects; use a path"
                           : "dangling reference \"@" + s + "\"");
        }
        return o;
    }

    void resolveOne(Pending& p) {
        if (p.kind == RefKind::BindingTarget) return binding(p);
        if (p.value.is_null()) {
            if (p.kind == RefKind::ObjectElem) static_cast<std::vector<SceneObject*>*>(p.member)->push_back(nullptr);
            if (p.kind == RefKind::ComponentElem) p.info->store(p.member, nullptr);
            return;
        }
        const TypeInfoBase* type = nullptr;
        SceneObject* o = target(p, p.value, &type);
        if (p.kind == RefKind::Object || p.kind == RefKind::ObjectElem) {
            if (type) fail(p.file, p.path, p.field, "an object reference takes no #Type");
            if (p.kind == RefKind::Object) *static_cast<SceneObject**>(p.member) = o;
            else static_cast<std::vector<SceneObject*>*>(p.member)->push_back(o);
            return;
        }
        const TypeInfoBase* want = registry().find(*p.info->refType);
        for (const auto& c : o->components()) {
            if (type && !type->isInstance(c.get())) continue;
            if (p.info->store(p.member, c.get())) return;
        }
        std::string wantName = want ? want->name : "the field's type";
        fail(p.file, p.path, p.field,
             "\"" + p.value.get<std::string>() + "\" has no component of type " + (type ? type->name : wantName) +
                 (type ? " that is a " + wantName : ""));
    }

    void binding(Pending& p) {
        const json& b = p.value;
        const TypeInfoBase* type = nullptr;
        SceneObject* o = target(p, b["target"], &type);
        const std::string opName = b["op"].get<std::string>();
        Binding& out = *p.binding;
        for (const auto& c : o->components()) {
            if (type && !type->isInstance(c.get())) continue;
            if (const OpInfo* op = c->type() ? c->type()->op(opName) : nullptr) {
                out.target = c.get();
                out.op = op;
                break;
            }
        }
        if (!out.op)
            fail(p.file, p.path, p.field,
                 "operation \"" + opName + "\" does not exist on " + (type ? type->name : "\"" + o->path() + "\""));
        json args = b.value("args", json::array());
        auto signature = [&] {
            std::string s = opName + "(";
            for (size_t i = 0; i < out.op->params.size(); ++i) s += (i ? ", " : "") + std::string(valueKindName(out.op->params[i]));
            return s + ")";
        };
        if (args.size() != out.op->params.size())
            fail(p.file, p.path, p.field, "operation \"" + signature() + "\" given " + std::to_string(args.size()) + " arguments");
        out.args.clear();
        for (size_t i = 0; i < args.size(); ++i) {
            const json& a = args[i];
            auto bad = [&] {
                fail(p.file, p.path, p.field, "argument " + std::to_string(i + 1) + " of \"" + signature() + "\" has the wrong type");
            };
            switch (out.op->params[i]) {
                case ValueKind::Int: if (!a.is_number_integer()) bad(); out.args.emplace_back(a.get<int>()); break;
                case ValueKind::Float: if (!a.is_number()) bad(); out.args.emplace_back(a.get<float>()); break;
                case ValueKind::Bool: if (!a.is_boolean()) bad(); out.args.emplace_back(a.get<bool>()); break;
                case ValueKind::String: if (!a.is_string()) bad(); out.args.emplace_back(a.get<std::string>()); break;
                case ValueKind::Object: {
                    if (a.is_null()) {
                        out.args.emplace_back(static_cast<SceneObject*>(nullptr));
                        break;
                    }
                    if (!a.is_string() || a.get<std::string>().rfind('@', 0) != 0) bad();
                    const TypeInfoBase* t = nullptr;
                    out.args.emplace_back(target(p, a, &t));
                    break;
                }
            }
        }
    }

    SceneLoader& loader_;
    Scene& scene_;
    std::filesystem::path scenesDir_;
    const std::map<std::string, json, std::less<>>* includes_;
    SceneObject* localRoot_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace

bool SceneLoader::sceneExists(std::string_view name) const {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           std::filesystem::is_regular_file(assets_ / "scenes" / (std::string(name) + ".json"));
}

SceneDoc SceneLoader::read(std::string_view sceneName) const {
    SceneDoc doc;
    doc.name = sceneName;
    std::filesystem::path dir = assets_ / "scenes";
    std::filesystem::path file = dir / (std::string(sceneName) + ".json");
    doc.file = file.string();
    if (!sceneExists(sceneName)) throw SceneError(doc.file + ": no such scene \"" + std::string(sceneName) + "\"");
    doc.root = readJsonFile(file);
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
        throw SceneError(doc.file + ": a scene file is {\"objects\": [...]}");
    for (auto it = doc.root.begin(); it != doc.root.end(); ++it)
        if (it.key() != "objects") throw SceneError(doc.file + ": unknown top-level key \"" + it.key() + "\"");
    collectIncludes(doc.root["objects"], dir, doc.file, doc.includes);
    return doc;
}

void SceneLoader::build(Scene& scene, const SceneDoc& doc) {
    Builder b(*this, scene, assets_ / "scenes", &doc.includes);
    for (const json& o : doc.root["objects"]) b.object(o, nullptr, doc.file);
    b.resolve();
}

const SceneTemplate& SceneLoader::templateNamed(std::string_view name, Engine& engine) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    std::filesystem::path file = assets_ / "templates" / (std::string(name) + ".json");
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos ||
        !std::filesystem::is_regular_file(file))
        throw SceneError(file.string() + ": missing template \"" + std::string(name) + "\"");
    if (loadingTemplates_.count(name)) throw SceneError(file.string() + ": template includes itself");
    loadingTemplates_[std::string(name)] = true;
    auto t = std::make_unique<SceneTemplate>();
    t->name = name;
    t->file = file.string();
    t->root = readJsonFile(file);
    try {
        // Build once into a scratch scene so every error shows when the template is first named.
        Scene scratch(engine, "template check");
        instantiate(scratch, *t, nullptr);
    } catch (...) {
        loadingTemplates_.erase(std::string(name));
        throw;
    }
    loadingTemplates_.erase(std::string(name));
    return *templates_.emplace(std::string(name), std::move(t)).first->second;
}

SceneObject& SceneLoader::instantiate(Scene& scene, const SceneTemplate& tmpl, SceneObject* parent) {
    if (tmpl.root.contains("include")) throw SceneError(tmpl.file + ": a template cannot be an include");
    Builder b(*this, scene, assets_ / "scenes", nullptr);
    SceneObject& root = b.object(tmpl.root, parent, tmpl.file);
    b.setLocalRoot(&root);
    b.resolve();
    return root;
}

}  // namespace qb
