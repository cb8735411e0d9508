#include <filesystem>
#include <system_error>

#include "app/AllTypes.h"
#include "fuzz/inputs/FuzzTarget.h"
#include "fuzz/inputs/SceneBundle.h"
#include "fuzz/inputs/ScratchDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"

namespace qb::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = "Fuzz";
// Starts run in the first frame and the updates after them: where a scene's references are first used.
constexpr int kFrames = 3;

// Templates and sounds the bundle does not carry are the shipped ones, so a shipped scene packed
// with only its scene files still loads whole.
void addShipped(const fs::path& assets, const char* folder) {
    const fs::path shipped = fs::path(QB_DEFAULT_ASSETS) / folder;
    const fs::path own = assets / folder;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(own, ec))) {
        fs::create_directory_symlink(shipped, own, ec);
        return;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
        const fs::path mine = own / e.path().filename();
        if (!fs::exists(fs::symlink_status(mine, ec))) fs::create_symlink(e.path(), mine, ec);
    }
}

// The game's addresses and names come with every install: the shipped file, whatever the bundle holds.
void addShippedSettings(const fs::path& assets) {
    std::error_code ec;
    fs::create_symlink(fs::path(QB_DEFAULT_ASSETS) / Settings::kFileName, assets / Settings::kFileName, ec);
}

}  // namespace

void loadSceneBundle(std::string_view bytes) {
    registerAllTypes();
    static const ScratchDir dir("scene");
    dir.clear();
    const fs::path assets = dir.path() / "assets";
    const SceneBundle bundle = SceneBundle::parse(bytes);
    const fs::path top = fs::path("scenes") / (std::string(kScene) + ".json");
    dir.write("assets" / top, bundle.top);
    for (const SceneBundle::File& f : bundle.files)
        if (f.path != top) dir.write("assets" / fs::path(f.path), f.bytes);
    addShipped(assets, "templates");
    addShipped(assets, "sounds");
    addShippedSettings(assets);

    EngineOptions o;
    o.assetsDir = assets;
    o.dataDir = dir.path() / "data";
    o.seed = 1;
    o.quietLog = true;
    Engine engine(o);
    try {
        engine.scenes().loadNow(kScene);
        for (int i = 0; i < kFrames; ++i) engine.frame(1.0f / 60);
    } catch (const SceneError&) {
        // Refused with the file, object and field named: what a level's author sees.
    }
}

}  // namespace qb::fuzz
