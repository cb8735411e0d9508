#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/SoundBank.h"

namespace qb {

using json = nlohmann::json;

namespace {

// Names and keys come from files: a line break in one must not split an error message.
std::string oneLine(const std::string& text) {
    std::string line;
    for (unsigned char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            line += buf;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw SceneError(path.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw SceneError(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

// A name from outside (a scene or template name, one step of an include path) is a single file
// name, so it cannot leave the folder it is looked up in.
bool isPlainName(std::string_view n) {
    if (n.empty() || n == "." || n == "..") return false;
    for (unsigned char c : n)
        if (c == '/' || c == '\\' || c < 0x20) return false;
    return true;
}

// An include path is relative to scenes/ and made of plain names only.
bool staysInside(const std::string& relative) {
    std::filesystem::path p(relative);
    if (p.empty() || !p.is_relative()) return false;
    for (const std::filesystem::path& step : p)
        if (!isPlainName(step.string())) return false;
    return true;
}

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// A JSON integer that fits an int; larger ones would wrap silently.
bool isInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                       const std::string& what) {
    std::string msg = file + (path.empty() ? ": at the top level" : ": object \"" + path + "\"");
    if (!field.empty()) msg += ", field \"" + field + "\"";
    throw SceneError(msg + ": " + what);
}

std::string childPath(const std::string& parentPath, const json& object) {
    auto name = object.find("name");
    std::string n = name != object.end() && name->is_string() ? name->get<std::string>() : "?";
    return parentPath.empty() ? n : parentPath + "/" + n;
}

// Reads every included file, depth first, naming the including object in errors. `chain` holds the
// includes being read, so a file that includes itself is refused instead of being built forever.
void collectIncludes(const json& objects, const std::string& parentPath, const std::filesystem::path& dir,
                     const std::string& file, std::vector<std::string>& chain,
                     std::map<std::string, json, std::less<>>& out) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object()) continue;
        if (auto it = o.find("include"); it != o.end()) {
            if (!it->is_string())
                fail(file, parentPath, "include",
                     "expected a file under scenes/, such as \"levels/Level1.json\"");
            const std::string inc = it->get<std::string>();
            if (!staysInside(inc))
                fail(file, parentPath, "include", "\"" + inc + "\" must stay inside scenes/");
            if (std::find(chain.begin(), chain.end(), inc) != chain.end())
                fail(file, parentPath, "include", "\"" + inc + "\" includes itself");
            if (out.count(inc)) continue;
            const std::filesystem::path p = dir / inc;
            if (!isRegularFile(p)) fail(file, parentPath, "include", "file \"" + inc + "\" not found");
            json j = readJsonFile(p);
            chain.push_back(inc);
            collectIncludes(json::array({j}), parentPath, dir, p.string(), chain, out);
            chain.pop_back();
            out.emplace(inc, std::move(j));
            continue;
        }
        if (auto it = o.find("children"); it != o.end())
            collectIncludes(*it, childPath(parentPath, o), dir, file, chain, out);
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
        const std::string parentPath = parent ? parent->path() : "";
        const std::string unnamed = parent ? parentPath + "/?" : "?";
        if (!j.is_object()) fail(file, unnamed, "", "an object must be a JSON object");
        if (auto inc = j.find("include"); inc != j.end()) {
            if (!includes_) fail(file, parentPath, "include", "a template cannot include files");
            if (j.size() != 1) fail(file, parentPath, "include", "an include stands alone");
            auto it = inc->is_string() ? includes_->find(inc->get<std::string>()) : includes_->end();
            if (it == includes_->end()) fail(file, parentPath, "include", "file not found");
            return object(it->second, parent, (scenesDir_ / it->first).string());
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string())
            fail(file, unnamed, "name", "every object needs a name");
        const std::string name = nameIt->get<std::string>();
        // Paths of names address objects, so a name is never empty and never holds the separator.
        if (name.empty() || name.find('/') != std::string::npos)
            fail(file, unnamed, "name", "\"" + name + "\" cannot be a name: empty or with '/'");
        SceneObject& o = scene_.createObject(name, parent);
        const std::string path = o.path();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) fail(file, path, key, "expected a string");
                o.setTag(v.get<std::string>());
            } else if (key == "layer") {
                if (!isInt(v) || v.get<int>() < 0 || v.get<int>() > 31)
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

private:
    enum class RefKind { Object, ObjectElem, Component, ComponentElem, BindingTarget };
    struct Pending {
        RefKind kind;
        std::string file, path, field;
        json value;
        void* member;
        const FieldInfo* info;
        Binding* binding = nullptr;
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
        auto element = [&](size_t i, bool ok, const char* what) {
            if (!ok) fail(file, path, label + "[" + std::to_string(i) + "]", std::string("expected ") + what);
        };
        switch (f.kind) {
            case FieldKind::Int:
                expect(isInt(v), "an integer");
                *static_cast<int*>(m) = v.get<int>();
                break;
            case FieldKind::Float: expect(v.is_number(), "a number"); *static_cast<float*>(m) = v.get<float>(); break;
            case FieldKind::Bool: expect(v.is_boolean(), "true or false"); *static_cast<bool*>(m) = v.get<bool>(); break;
            case FieldKind::String: expect(v.is_string(), "a string"); *static_cast<std::string*>(m) = v.get<std::string>(); break;
            case FieldKind::Vec2: {
                expect(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(),
                       "an array of 2 numbers");
                *static_cast<Vec2*>(m) = {v[0].get<float>(), v[1].get<float>()};
                break;
            }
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
                // Names only: an index would silently change meaning when the members are reordered.
                int n = -1;
                if (v.is_string())
                    for (size_t i = 0; i < f.enumNames.size(); ++i)
                        if (f.enumNames[i] == v.get<std::string>()) n = static_cast<int>(i);
                if (n < 0) {
                    std::string names;
                    for (const std::string& e : f.enumNames) names += (names.empty() ? "" : ", ") + e;
                    fail(file, path, label, "expected one of " + names + ", not " + v.dump());
                }
                f.setEnum(m, n);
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
            case FieldKind::Sound: {
                if (v.is_null()) break;
                const std::string prefix = "sound:";
                expect(v.is_string() && v.get<std::string>().rfind(prefix, 0) == 0, "\"sound:name\"");
                std::string name = v.get<std::string>().substr(prefix.size());
                try {
                    *static_cast<const SoundClip**>(m) = &scene_.engine().sounds().clip(name);
                } catch (const SoundError& e) {
                    fail(file, path, label, std::string("sound \"") + name + "\": " + e.what());
                }
                break;
            }
            case FieldKind::ObjectArray:
            case FieldKind::ComponentArray: {
                size_t n = array("an array of references");
                if (f.kind == FieldKind::ObjectArray)
                    static_cast<std::vector<SceneObject*>*>(m)->clear();
                else
                    f.clear(m);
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
                    element(i, isInt(v[i]), "an integer");
                    out.push_back(v[i].get<int>());
                }
                break;
            }
            case FieldKind::FloatArray: {
                size_t n = array("an array of numbers");
                auto& out = *static_cast<std::vector<float>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) {
                    element(i, v[i].is_number(), "a number");
                    out.push_back(v[i].get<float>());
                }
                break;
            }
            case FieldKind::StringArray: {
                size_t n = array("an array of strings");
                auto& out = *static_cast<std::vector<std::string>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i) {
                    element(i, v[i].is_string(), "a string");
                    out.push_back(v[i].get<std::string>());
                }
                break;
            }
            case FieldKind::Vec3Array: {
                size_t n = array("an array of [x, y, z]");
                auto& out = *static_cast<std::vector<Vec3>*>(m);
                out.clear();
                for (size_t i = 0; i < n; ++i)
                    out.push_back(vec3(v[i], file, path, label + "[" + std::to_string(i) + "]"));
                break;
            }
            case FieldKind::Record: record(*f.record, m, v, file, path, label); break;
            case FieldKind::RecordArray: {
                size_t n = array("an array of records");
                f.resize(m, n);
                for (size_t i = 0; i < n; ++i)
                    record(*f.record, f.element(m, i), v[i], file, path,
                           label + "[" + std::to_string(i) + "]");
                break;
            }
            case FieldKind::Bindings: {
                size_t n = array("an array of bindings");
                auto& out = *static_cast<std::vector<Binding>*>(m);
                out.clear();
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
                    if (!b["target"].is_string())
                        fail(file, path, l, "a binding's target is a reference \"@path#Type\"");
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
        std::vector<SceneObject*> all = named(ref);
        return all.size() == 1 ? all[0] : nullptr;
    }

    // Every object of that name that a bare-name reference could mean.
    std::vector<SceneObject*> named(std::string_view name) const {
        if (!localRoot_) return scene_.findAllNamed(name);
        std::vector<SceneObject*> found;
        std::vector<SceneObject*> stack{localRoot_};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->name() == name) found.push_back(o);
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
            bool ambiguous = s.find('/') == std::string::npos && named(s).size() > 1;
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
        const std::string signature = "\"" + out.op->signature() + "\"";
        if (args.size() != out.op->params.size())
            fail(p.file, p.path, p.field,
                 "operation " + signature + " given " + std::to_string(args.size()) + " arguments");
        out.args.clear();
        for (size_t i = 0; i < args.size(); ++i) {
            const json& a = args[i];
            auto bad = [&] {
                fail(p.file, p.path, p.field,
                     "argument " + std::to_string(i + 1) + " of " + signature +
                         " has the wrong type: " + a.dump());
            };
            switch (out.op->params[i]) {
                case ValueKind::Int:
                    if (!isInt(a)) bad();
                    out.args.emplace_back(a.get<int>());
                    break;
                case ValueKind::Float:
                    if (!a.is_number()) bad();
                    out.args.emplace_back(a.get<float>());
                    break;
                case ValueKind::Bool:
                    if (!a.is_boolean()) bad();
                    out.args.emplace_back(a.get<bool>());
                    break;
                case ValueKind::String:
                    if (!a.is_string()) bad();
                    out.args.emplace_back(a.get<std::string>());
                    break;
                case ValueKind::Object: {
                    if (a.is_null()) {
                        out.args.emplace_back(static_cast<SceneObject*>(nullptr));
                        break;
                    }
                    if (!a.is_string() || a.get<std::string>().rfind('@', 0) != 0) bad();
                    const TypeInfoBase* t = nullptr;
                    SceneObject* o = target(p, a, &t);
                    if (t) bad();  // the operation takes the object, so a #Type would be ignored
                    out.args.emplace_back(o);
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

SceneError::SceneError(const std::string& what) : std::runtime_error(oneLine(what)) {}

std::filesystem::path SceneLoader::sceneFile(std::string_view name) const {
    const std::filesystem::path dir = assets_ / "scenes";
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!isPlainName(name))
        throw SceneError(dir.string() + ": scene name " + quoted + " must be a plain name");
    std::filesystem::path file = dir / (std::string(name) + ".json");
    if (!isRegularFile(file)) throw SceneError(dir.string() + ": no such scene " + quoted);
    return file;
}

bool SceneLoader::sceneExists(std::string_view name) const {
    return isPlainName(name) && isRegularFile(assets_ / "scenes" / (std::string(name) + ".json"));
}

SceneDoc SceneLoader::read(std::string_view sceneName) const {
    SceneDoc doc;
    doc.name = sceneName;
    const std::filesystem::path file = sceneFile(sceneName);
    doc.file = file.string();
    doc.root = readJsonFile(file);
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
        throw SceneError(doc.file + ": a scene file is {\"objects\": [...]}");
    for (auto it = doc.root.begin(); it != doc.root.end(); ++it)
        if (it.key() != "objects") throw SceneError(doc.file + ": unknown top-level key \"" + it.key() + "\"");
    std::vector<std::string> chain;
    collectIncludes(doc.root["objects"], "", assets_ / "scenes", doc.file, chain, doc.includes);
    return doc;
}

void SceneLoader::build(Scene& scene, const SceneDoc& doc) {
    Builder b(*this, scene, assets_ / "scenes", &doc.includes);
    for (const json& o : doc.root["objects"]) b.object(o, nullptr, doc.file);
    b.resolve();
}

const SceneTemplate& SceneLoader::templateNamed(std::string_view name, Engine& engine) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    const std::filesystem::path dir = assets_ / "templates";
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!isPlainName(name))
        throw SceneError(dir.string() + ": template name " + quoted + " must be a plain name");
    const std::filesystem::path file = dir / (std::string(name) + ".json");
    if (!isRegularFile(file)) throw SceneError(file.string() + ": missing template " + quoted);
    if (loadingTemplates_.count(name))
        throw SceneError(file.string() + ": template " + quoted + " names itself");
    auto t = std::make_unique<SceneTemplate>();
    t->name = name;
    t->file = file.string();
    loadingTemplates_.emplace(name);
    try {
        t->root = readJsonFile(file);
        // Built once into a scratch scene, so every error shows when the template is first named.
        Scene scratch(engine, "template check");
        instantiate(scratch, *t, nullptr);
    } catch (...) {
        loadingTemplates_.erase(loadingTemplates_.find(name));
        throw;
    }
    loadingTemplates_.erase(loadingTemplates_.find(name));
    return *templates_.emplace(std::string(name), std::move(t)).first->second;
}

SceneObject& SceneLoader::instantiate(Scene& scene, const SceneTemplate& tmpl, SceneObject* parent) {
    Builder b(*this, scene, assets_ / "scenes", nullptr);
    SceneObject& root = b.object(tmpl.root, parent, tmpl.file);
    b.setLocalRoot(&root);
    b.resolve();
    return root;
}

}  // namespace qb
