#pragma once
// Scene files and templates: JSON in, validated objects out. Every error names the file, the
// object path and the field, and nothing of a failed file reaches a running scene.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qb {

class Engine;
class Scene;
class SceneObject;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

    bool sceneExists(std::string_view name) const;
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
    std::map<std::string, bool, std::less<>> loadingTemplates_;
};

}  // namespace qb
