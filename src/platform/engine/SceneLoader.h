#pragma once
// Scene files and templates: JSON in, validated objects out. Every error names the file, the
// object path and the field, and nothing of a failed file reaches a running scene.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qb {

class Engine;
class Scene;
class SceneObject;

// Always one line: control characters from the input are escaped.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& what);
};

// A spawnable object, read and validated once.
struct SceneTemplate {
    std::string name;
    std::string file;
    nlohmann::json root;
};

// A scene file with its included files, parsed but not yet built.
struct SceneDoc {
    std::string name;
    std::string file;
    nlohmann::json root;
    std::map<std::string, nlohmann::json, std::less<>> includes;  // by path under scenes/
};

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path assetsDir) : assets_(std::move(assetsDir)) {}
    const std::filesystem::path& assetsDir() const { return assets_; }

    // Scene and template names come from outside (command line, scripts): each must be a plain file
    // name, never a path, so nothing outside scenes/ and templates/ is read.
    bool sceneExists(std::string_view name) const;
    // The scene's file; throws SceneError naming the scene when the name is not plain or not found.
    std::filesystem::path sceneFile(std::string_view name) const;
    // File reading and parsing only, so it may run off the game thread.
    SceneDoc read(std::string_view sceneName) const;
    // Creates the scene's objects and components and resolves references; does not activate.
    void build(Scene& scene, const SceneDoc& doc);
    // Reads and validates a template on first use ("template:Name" in scene files).
    const SceneTemplate& templateNamed(std::string_view name, Engine& engine);
    SceneObject& instantiate(Scene& scene, const SceneTemplate& tmpl, SceneObject* parent);

private:
    std::filesystem::path assets_;
    std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> templates_;
    std::set<std::string, std::less<>> loadingTemplates_;  // being checked: a template naming itself
};

}  // namespace qb
