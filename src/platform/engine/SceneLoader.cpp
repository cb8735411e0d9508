/*
 * Turns scene and template JSON into objects, refusing bad input with a SceneError that names the
 * file and, where known, the object and field. read() parses a scene and gathers its included
 * files into a SceneDoc, and build() creates the objects from that. Builder makes objects and
 * components first and queues references and bindings, which resolve() fills in once everything
 * exists, so a field may point to something later in the file. Templates pass through the same
 * Builder by way of instantiate(), but without includes and with references kept to their own
 * subtree. templateNamed() caches a template after a trial build.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/engine/CallResolver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldKinds.h"
#include "platform/engine/JsonValues.h"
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
    // Unsigned, so the bytes of UTF-8 text, 0x80 and up, do not compare as negative and pass
    // unchanged. A tab becomes \x09.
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

// Nesting is bounded in every file, so reading, copying or describing a value never runs out of
// stack, and objects are bounded across included files the same way.
constexpr int kMaxJsonDepth = 256;
// Each nested object costs two JSON levels, itself and its "children" array, so 64 of them take
// about 128 of the 256 and leave room for the values inside.
constexpr int kMaxObjectDepth = 64;

// Gives messages such as: Level1.json: object "Canvas/Title", field "layer": expected an integer 0
// to 31. An empty path reads "at the top level", and an empty field is left out.
[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                       const std::string& what) {
    std::string msg = file + (path.empty() ? ": at the top level" : ": object \"" + path + "\"");
    if (!field.empty()) msg += ", field \"" + field + "\"";
    throw SceneError(msg + ": " + what);
}

// Where the parser is in a file, so a value it cannot read (a number beyond range) names the object
// and the field it was in.
class ParsePlace {
public:
    // Called for every parse event; levels_ mirrors the arrays and objects open at that moment,
    // innermost last.
    void on(json::parse_event_t event, const json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
            case E::object_start: {
                // Scene objects are the elements of "objects" and "children", and the root of an
                // included file or a template.
                const bool scene = levels_.empty() ||
                                   (levels_.back().array &&
                                    (levels_.back().key == "objects" || levels_.back().key == "children"));
                levels_.push_back({false, scene, {}, {}});
                break;
            }
            case E::array_start:
                // An array takes the key it stands under, and an array inside an array inherits
                // it. A bad number in "position": [1, 2, ...] is therefore reported under
                // "position".
                levels_.push_back({true, false, levels_.empty() ? std::string() : levels_.back().key, {}});
                break;
            case E::object_end:
            case E::array_end:
                if (!levels_.empty()) levels_.pop_back();
                break;
            case E::key:
                if (!levels_.empty()) levels_.back().key = parsed.get<std::string>();
                break;
            case E::value:
                // Only a string directly in a scene object counts. A "name" inside a component
                // sits in a level whose scene flag is false.
                if (!levels_.empty() && levels_.back().scene && levels_.back().key == "name" &&
                    parsed.is_string())
                    levels_.back().name = parsed.get<std::string>();
                break;
        }
    }
    // Levels without a name add nothing: the root of a scene file has none, and an object whose
    // "name" comes after the fault is not known yet.
    std::string objectPath() const {
        std::string path;
        for (const Level& l : levels_)
            if (l.scene && !l.name.empty()) path += (path.empty() ? "" : "/") + l.name;
        return path;
    }
    // The key being read, or the key that holds the array being read.
    std::string field() const { return levels_.empty() ? "" : levels_.back().key; }

private:
    struct Level {
        bool array;
        bool scene;
        std::string key;  // objects: the key being read; arrays: the key that holds them
        std::string name;
    };
    std::vector<Level> levels_;
};

json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw SceneError(path.string() + ": cannot be read");
    const std::string tooDeep = path.string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels of arrays and objects";
    ParsePlace place;
    try {
        return json::parse(in, [&](int depth, json::parse_event_t event, json& parsed) {
            // SceneError is not a json::exception, so it passes the catch below with its own
            // message.
            if (depth > kMaxJsonDepth) throw SceneError(tooDeep);
            place.on(event, parsed);
            return true;
        });
    } catch (const json::exception& e) {
        const std::string what = std::string("not valid JSON (") + e.what() + ")";
        if (place.objectPath().empty()) throw SceneError(path.string() + ": " + what);
        fail(path.string(), place.objectPath(), place.field(), what);
    }
}

// A name from outside (a scene or template name, one step of an include path) is a single file
// name, so it cannot leave the folder it is looked up in.
bool isPlainName(std::string_view n) {
    // "." and ".." are refused because they name folders, not files.
    if (n.empty() || n == "." || n == "..") return false;
    // Both kinds of slash are refused on every platform, even where only one of them separates
    // folders.
    for (unsigned char c : n)
        if (c == '/' || c == '\\' || c < 0x20) return false;
    return true;
}

// An include path is relative to scenes/ and made of plain names only.
bool staysInside(const std::string& relative) {
    std::filesystem::path p(relative);
    if (p.empty() || !p.is_relative()) return false;
    // "levels/Level1.json" passes as the steps "levels" and "Level1.json"; "levels/../Level1.json"
    // stops at "..", and a trailing slash leaves an empty step, which fails too.
    for (const std::filesystem::path& step : p)
        if (!isPlainName(step.string())) return false;
    return true;
}

bool isRegularFile(const std::filesystem::path& p) {
    // With an error code the query returns false for a path it cannot examine instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The names from the scene root down to where an include is being read; joined only for a message.
using NamePath = std::vector<const json*>;

std::string joined(const NamePath& names) {
    std::string path;
    // A level whose name is absent or not a string shows as "?", since this pass runs before names
    // are checked.
    for (const json* n : names)
        path += (path.empty() ? "" : "/") + (n && n->is_string() ? n->get<std::string>() : std::string("?"));
    return path;
}

// Gathers the files included below an array of objects into `out`, keyed by the include path as
// written. It and collectIncludesOf() call each other, one level of children at a time.
void collectIncludes(const json& objects, NamePath& names, const std::filesystem::path& dir,
                     const std::string& file, std::vector<std::string>& chain,
                     std::map<std::string, json, std::less<>>& out);

// One object, or the include standing in its place. `chain` holds the includes being read, so a file
// that includes itself is refused instead of being built forever.
void collectIncludesOf(const json& o, NamePath& names, const std::filesystem::path& dir,
                       const std::string& file, std::vector<std::string>& chain,
                       std::map<std::string, json, std::less<>>& out) {
    // Malformed shapes are passed over here and in collectIncludes(); Builder meets them again and
    // refuses them with a message about the object.
    if (!o.is_object()) return;
    // names.size() is the object depth. It carries on through an include, so splitting a deep tree
    // over several files does not get round the limit.
    if (names.size() >= kMaxObjectDepth)
        fail(file, joined(names), "children",
             "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (auto it = o.find("include"); it != o.end()) {
        if (!it->is_string())
            fail(file, joined(names), "include",
                 "expected a file under scenes/, such as \"levels/Level1.json\"");
        const std::string inc = it->get<std::string>();
        if (!staysInside(inc))
            fail(file, joined(names), "include", "\"" + inc + "\" must stay inside scenes/");
        // If A includes B and B includes A, the chain is [A, B] when A comes up again. A finished
        // file has left the chain, so including it twice side by side is fine.
        if (std::find(chain.begin(), chain.end(), inc) != chain.end())
            fail(file, joined(names), "include", "\"" + inc + "\" includes itself");
        // Read once, however often it is included; Builder makes a fresh set of objects at each
        // place.
        if (out.count(inc)) return;
        const std::filesystem::path p = dir / inc;
        if (!isRegularFile(p)) fail(file, joined(names), "include", "file \"" + inc + "\" not found");
        json j = readJsonFile(p);
        chain.push_back(inc);
        collectIncludesOf(j, names, dir, p.string(), chain, out);
        chain.pop_back();
        // Moved only after the recursion is over, because names holds pointers into j while its
        // children are read.
        out.emplace(inc, std::move(j));
        return;
    }
    if (auto it = o.find("children"); it != o.end()) {
        auto name = o.find("name");
        // A null stands for a missing name, so the count of names still equals the depth.
        names.push_back(name == o.end() ? nullptr : &*name);
        collectIncludes(*it, names, dir, file, chain, out);
        names.pop_back();
    }
}

void collectIncludes(const json& objects, NamePath& names, const std::filesystem::path& dir,
                     const std::string& file, std::vector<std::string>& chain,
                     std::map<std::string, json, std::less<>>& out) {
    if (!objects.is_array()) return;
    for (const json& o : objects) collectIncludesOf(o, names, dir, file, chain, out);
}

// Builds objects from JSON into a scene; their references and bindings resolve once all exist.
class Builder final : public FieldSource {
public:
    // A null `includes` marks a template build, in which object() refuses "include".
    Builder(SceneLoader& loader, Scene& scene, const std::filesystem::path& scenesDir,
            const std::map<std::string, json, std::less<>>* includes)
        : loader_(loader), scene_(scene), scenesDir_(scenesDir), includes_(includes) {}

    // References resolve within this object's subtree (templates) instead of the whole scene.
    void setLocalRoot(SceneObject* root) { localRoot_ = root; }

    // Creates the object under its parent, then reads its own keys, its components and its
    // children in that order, whatever their order in the file. References in the returned object
    // are still queued until resolve().
    SceneObject& object(const json& j, SceneObject* parent, const std::string& file, int depth = 0) {
        // Paths are made only for a message: built for every object they would grow with the depth.
        auto parentPath = [&] { return parent ? parent->path() : std::string(); };
        auto unnamed = [&] { return parent ? parent->path() + "/?" : std::string("?"); };
        if (!j.is_object()) qb::fail(file, unnamed(), "", "an object must be a JSON object");
        // Checked again although read() counted too: an include already gathered is not walked
        // again at a second, deeper place, and templates never pass through collectIncludes().
        if (depth >= kMaxObjectDepth)
            qb::fail(file, parentPath(), "children",
                     "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (auto inc = j.find("include"); inc != j.end()) {
            if (!includes_) qb::fail(file, parentPath(), "include", "a template cannot include files");
            // Any key beside "include" would be lost, because the included object takes the place
            // of this one.
            if (j.size() != 1) qb::fail(file, parentPath(), "include", "an include stands alone");
            auto it = inc->is_string() ? includes_->find(inc->get<std::string>()) : includes_->end();
            if (it == includes_->end()) qb::fail(file, parentPath(), "include", "file not found");
            // Depth stays as it is, since the include is no level of its own. From here messages
            // name the included file.
            return object(it->second, parent, (scenesDir_ / it->first).string(), depth);
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string())
            qb::fail(file, unnamed(), "name", "every object needs a name");
        const std::string name = nameIt->get<std::string>();
        // Paths of names address objects, so a name is never empty and never holds the separator.
        if (name.empty() || name.find('/') != std::string::npos)
            qb::fail(file, unnamed(), "name", "\"" + name + "\" cannot be a name: empty or with '/'");
        SceneObject& o = scene_.createObject(name, parent);
        // For an included file this points to a string that lives only during the call, so
        // object(), component() and resolve() each set it anew before they use it.
        file_ = &file;
        object_ = &o;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            Vec3 xyz;
            int layer = 0;
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) fail(key, "expected a string");
                o.setTag(v.get<std::string>());
            } else if (key == "layer") {
                if (!readJson(v, layer) || layer < 0 || layer > 31) fail(key, "expected an integer 0 to 31");
                o.setLayer(layer);
            } else if (key == "active") {
                if (!v.is_boolean()) fail(key, "expected true or false");
                o.setAuthoredActive(v.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                if (!readJson(v, xyz)) fail(key, "expected an array of 3 numbers");
                if (key == "position")
                    o.setLocalPosition(xyz);
                else if (key == "rotation")
                    o.setLocalRotation(Quat::euler(xyz));
                else
                    o.setLocalScale(xyz);
            } else if (key != "components" && key != "children") {
                // A misspelt key such as "postion" stops the load instead of leaving a default in
                // place unnoticed.
                fail(key, "unknown object key");
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail("components", "expected an array");
            // Components come before children, so they are enlisted parent first when the scene
            // later walks them.
            for (const json& cj : *it) component(o, cj, file);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail("children", "expected an array");
            for (const json& ch : *it) object(ch, &o, file, depth + 1);
        }
        return o;
    }

    // Call this once, after the last object(). Entries are settled in file order, and the first
    // that fails ends the load.
    void resolve() {
        // A null local root means references are looked up in the whole scene.
        CallResolver resolver(scene_, localRoot_);
        for (Pending& p : pending_) {
            file_ = &p.file;
            object_ = p.object;
            try {
                // A set binding pointer marks a binding, otherwise the entry is a reference.
                // "target" and "op" must be strings by now, as get_ref throws on anything else;
                // missing "args" count as an empty list.
                if (p.binding)
                    *p.binding = resolver.call(p.value["target"].get_ref<const std::string&>(),
                                               p.value["op"].get_ref<const std::string&>(),
                                               p.value.value("args", json::array()));
                else
                    reference(resolver, p);
            } catch (const CallError& e) {
                fail(p.label, e.what());
            }
        }
        pending_.clear();
        // After the references that are there, so a wrong one is reported before one left out.
        for (const Missing& m : missing_) {
            file_ = &m.file;
            object_ = m.object;
            fail(m.label, "a reference is required here (\"@path\")");
        }
    }

    // ---- FieldSource: what the field kinds' readers ask of the file

    void reference(const FieldInfo& f, void* member, const json& ref, const std::string& label) override {
        // The member's address is kept until resolve(), so nothing may move or free that field in
        // between. File name, label and JSON value are copied.
        pending_.push_back({*file_, object_, label, ref, &f, member, nullptr});
    }

    void binding(Binding& out, const json& b, const std::string& label) override {
        pending_.push_back({*file_, object_, label, b, nullptr, nullptr, &out});
    }

    const SceneTemplate& templateNamed(const std::string& name, const std::string& label) override {
        try {
            // Loaded at once, not queued, so reading one field may run another template's whole
            // trial build. Its SceneError becomes a FieldError, to which component() adds the
            // object being read.
            return loader_.templateNamed(name, scene_.engine());
        } catch (const SceneError& e) {
            throw FieldError(label, "template \"" + name + "\": " + e.what());
        }
    }

    const SoundClip& sound(const std::string& name, const std::string& label) override {
        try {
            return scene_.engine().sounds().clip(name);
        } catch (const SoundError& e) {
            throw FieldError(label, "sound \"" + name + "\": " + e.what());
        }
    }

private:
    // Adds the current file and object to the message. Where object() has no object yet, it calls
    // qb::fail directly with the parent's path.
    [[noreturn]] void fail(const std::string& label, const std::string& what) const {
        qb::fail(*file_, object_->path(), label, what);
    }

    // A reference or a binding waiting for every object of the file to exist.
    struct Pending {
        // A copy, because the string behind file_ may be gone by the time resolve() runs.
        std::string file;
        SceneObject* object;
        std::string label;
        json value;
        // Either info and member are set or binding is, never both.
        const FieldInfo* info;  // references
        void* member;
        Binding* binding;  // bindings
    };

    void component(SceneObject& o, const json& cj, const std::string& file) {
        file_ = &file;
        object_ = &o;
        if (!cj.is_object()) fail("components", "each component must be a JSON object");
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) fail("type", "every component needs a \"type\"");
        const std::string typeName = t->get<std::string>();
        const TypeInfoBase* type = registry().find(typeName);
        if (!type || !type->create) fail("type", "unknown component type \"" + typeName + "\"");
        // Added before its fields are read, so the addresses handed to the readers are those of
        // the component in its final place.
        Component& c = o.addComponent(registry().create(*type));
        // Notes each single reference that is required, has no key in the file and is still null
        // after construction. One that the constructor filled in is not missing, and array fields
        // are not checked. The report waits for resolve().
        for (const FieldInfo& f : type->fields)
            if (!f.optional && (f.kind == FieldKind::Object || f.kind == FieldKind::ComponentRef) &&
                !cj.contains(f.name) && FieldKinds::write(f, f.access(static_cast<void*>(&c))).is_null())
                missing_.push_back({file, &o, typeName + "." + f.name});
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            // Messages name the field as Type.field, since one object can hold several components.
            const std::string label = typeName + "." + key;
            if (key == "enabled") {
                if (!it->is_boolean()) fail(label, "expected true or false");
                c.setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) fail(label, "unknown field of " + typeName);
            if (f->readOnly) fail(label, "is read-only: it shows the running engine's state");
            try {
                // Calls back into this Builder, as a FieldSource, for references, bindings,
                // templates and sounds.
                FieldKinds::read(*f, f->access(static_cast<void*>(&c)), *it, label, *this);
            } catch (const FieldError& e) {
                fail(e.label, e.what());
            }
        }
    }

    void reference(const CallResolver& resolver, const Pending& p) {
        const FieldInfo& f = *p.info;
        const bool list = f.kind == FieldKind::ObjectArray || f.kind == FieldKind::ComponentArray;
        const bool toObject = f.kind == FieldKind::Object || f.kind == FieldKind::ObjectArray;
        if (p.value.is_null()) {
            if (toObject)
                static_cast<std::vector<SceneObject*>*>(p.member)->push_back(nullptr);
            else
                f.store(p.member, nullptr);
            return;
        }
        const std::string& ref = p.value.get_ref<const std::string&>();
        const CallResolver::Reference r = resolver.reference(ref);
        if (toObject) {
            // "@path#Type" picks a component, so a field that holds an object takes only "@path".
            if (r.type) fail(p.label, "an object reference takes no #Type");
            if (list)
                static_cast<std::vector<SceneObject*>*>(p.member)->push_back(r.object);
            else
                *static_cast<SceneObject**>(p.member) = r.object;
            return;
        }
        // Components are tried in the order they were added and the first that fits wins. store()
        // returns false when the component is not of the field's type; with #Type given, both
        // tests must pass.
        for (const auto& c : r.object->components()) {
            if (r.type && !r.type->isInstance(c.get())) continue;
            if (f.store(p.member, c.get())) return;
        }
        // The wanted type may have no registered name, and the message then says "the field's
        // type". With #Type the text reads "has no component of type A that is a B".
        const TypeInfoBase* want = registry().find(*f.refType);
        const std::string wantName = want ? want->name : "the field's type";
        fail(p.label, "\"" + ref + "\" has no component of type " + (r.type ? r.type->name : wantName) +
                          (r.type ? " that is a " + wantName : ""));
    }

    SceneLoader& loader_;
    Scene& scene_;
    std::filesystem::path scenesDir_;
    const std::map<std::string, json, std::less<>>* includes_;
    SceneObject* localRoot_ = nullptr;
    std::vector<Pending> pending_;
    // Object and component references the game uses without a test, left out of the file.
    struct Missing {
        std::string file;
        SceneObject* object;
        std::string label;
    };
    // Kept apart from pending_, since there is no JSON value to resolve, only a place to report.
    std::vector<Missing> missing_;
    // What errors name: the file and the object being read.
    const std::string* file_ = nullptr;
    SceneObject* object_ = nullptr;
};

}  // namespace

// Every SceneError passes through here, so its text is a single line whoever composed it.
SceneError::SceneError(const std::string& what) : std::runtime_error(oneLine(what)) {}

std::filesystem::path SceneLoader::sceneFile(std::string_view name) const {
    const std::filesystem::path dir = assets_ / "scenes";
    const std::string quoted = "\"" + std::string(name) + "\"";
    // Tested before a path is made from the name, so one with a slash never reaches the file
    // system.
    if (!isPlainName(name))
        throw SceneError(dir.string() + ": scene name " + quoted + " must be a plain name");
    std::filesystem::path file = dir / (std::string(name) + ".json");
    if (!isRegularFile(file)) throw SceneError(dir.string() + ": no such scene " + quoted);
    return file;
}

// The same tests as sceneFile(), answered with false instead of an exception. True means that the
// file is there, not that it can be read as a scene.
bool SceneLoader::sceneExists(std::string_view name) const {
    return isPlainName(name) && isRegularFile(assets_ / "scenes" / (std::string(name) + ".json"));
}

// Works on files alone and touches no Scene, so bad JSON or a missing include is reported before a
// single object exists.
SceneDoc SceneLoader::read(std::string_view sceneName) const {
    SceneDoc doc;
    doc.name = sceneName;
    const std::filesystem::path file = sceneFile(sceneName);
    doc.file = file.string();
    doc.root = readJsonFile(file);
    // contains() comes before the [] access, which on a non-const JSON object would add the
    // missing key.
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
        throw SceneError(doc.file + ": a scene file is {\"objects\": [...]}");
    for (auto it = doc.root.begin(); it != doc.root.end(); ++it)
        if (it.key() != "objects")
            throw SceneError(doc.file + ": unknown top-level key \"" + it.key() + "\"");
    std::vector<std::string> chain;
    NamePath names;
    collectIncludes(doc.root["objects"], names, assets_ / "scenes", doc.file, chain, doc.includes);
    return doc;
}

void SceneLoader::build(Scene& scene, const SceneDoc& doc) {
    Builder b(*this, scene, assets_ / "scenes", &doc.includes);
    // All roots are built before resolve(), so an object under one root may refer to another root
    // that follows it. Nothing wakes here; that is left to Scene::activate().
    for (const json& o : doc.root["objects"]) b.object(o, nullptr, doc.file);
    b.resolve();
}

const SceneTemplate& SceneLoader::templateNamed(std::string_view name, Engine& engine) {
    // Each template sits behind its own pointer, so references given out earlier stay good as the
    // cache grows.
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    const std::filesystem::path dir = assets_ / "templates";
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!isPlainName(name))
        throw SceneError(dir.string() + ": template name " + quoted + " must be a plain name");
    const std::filesystem::path file = dir / (std::string(name) + ".json");
    if (!isRegularFile(file)) throw SceneError(file.string() + ": missing template " + quoted);
    // Holds the names whose trial build is still running. If A names B and B names A, the second
    // request for A arrives while A is listed and is refused; otherwise the two would load each
    // other without end.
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
        // Fields that name other templates load them from inside this call, which is how a loop
        // comes to light. The scratch scene is never activated, so no Awake runs.
        instantiate(scratch, *t, nullptr);
    } catch (...) {
        // Taken off on failure too, or the next request would report "names itself" instead of the
        // real error.
        loadingTemplates_.erase(loadingTemplates_.find(name));
        throw;
    }
    loadingTemplates_.erase(loadingTemplates_.find(name));
    // Cached only once the trial build has passed, so a broken template is read and reported again
    // at each request.
    return *templates_.emplace(std::string(name), std::move(t)).first->second;
}

// Returns the copy still inactive. Scene::spawn() and spawnPresentation() position it first and
// wake it afterwards.
SceneObject& SceneLoader::instantiate(Scene& scene, const SceneTemplate& tmpl, SceneObject* parent) {
    Builder b(*this, scene, assets_ / "scenes", nullptr);
    SceneObject& root = b.object(tmpl.root, parent, tmpl.file);
    // The root exists only after object() returns, and it must be set before resolve(), or
    // references would search the whole scene and could find another copy's objects.
    b.setLocalRoot(&root);
    b.resolve();
    return root;
}

}  // namespace qb
