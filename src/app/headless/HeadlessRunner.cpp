#include "app/headless/HeadlessRunner.h"

#include <memory>
#include <optional>
#include <string>

#include "app/AllTypes.h"
#include "app/headless/HeadlessControls.h"
#include "app/headless/PlayerLog.h"
#include "app/headless/ScriptPlayer.h"
#include "app/headless/autoplay/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

namespace qb {

namespace {
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSceneFile = 3;
}  // namespace

int runHeadless(const HeadlessOptions& o, std::ostream& out, std::ostream& err) {
    if (auto problem = checkOptions(o)) {
        err << "quillborn: " << *problem << '\n';
        return kExitUsage;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assetsDir / "scenes", ec)) {
        err << "quillborn: --assets: " << o.assetsDir.string() << " holds no scenes/ folder\n";
        return kExitUsage;
    }
    if (!SceneLoader(o.assetsDir).sceneExists(o.scene)) {
        err << "quillborn: --scene: no scene \"" << o.scene << "\" in " << (o.assetsDir / "scenes").string()
            << '\n';
        return kExitUsage;
    }
    std::optional<ScriptPlayer> script;
    if (!o.scriptPath.empty()) {
        try {
            script.emplace(ScriptPlayer::fromFile(o.scriptPath));
        } catch (const ScriptError& e) {
            err << "quillborn: " << e.what() << '\n';
            return kExitUsage;
        }
    }

    registerAllTypes();
    // Declared before the engine: the engine's last trace lines are written as it goes. The bot's
    // lines are the story of an autoplay run; the log keeps to its problems then.
    PlayerLog playerLog(out, o.autoplay ? PlayerLog::Only::Problems : PlayerLog::Only::All);
    EngineOptions eo = engineOptions(o);
    // Log lines reach the player through the player log instead.
    eo.quietLog = true;
    eo.traceObserver = [&playerLog](std::string_view line) { playerLog.onTraceLine(line); };
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(eo);
        // Traces (the feedback mail's URL) read the same on every machine.
        engine->os().setDevice("Headless Device", "Quillborn headless run");
    } catch (const std::exception& e) {
        err << "quillborn: " << e.what() << '\n';
        return kExitFailure;
    }

    // Before the first scene, so its settings panel lists the controls from the start.
    HeadlessControls controls(*engine);
    if (script) script->onCommand = [&controls](const ScriptPlayer::Command& c) { return controls.take(c); };
    std::optional<Autoplay> bot;
    bool started = false;
    auto where = [&] {
        return started ? "frame " + std::to_string(engine->time().frameCount()) + ": "
                       : "starting scene \"" + o.scene + "\": ";
    };
    try {
        engine->scenes().loadNow(o.scene);
        started = true;
        if (o.autoplay) bot.emplace(*engine, out);
        engine->onInput = [&] {
            controls.update();
            if (script) script->runDue(*engine);
            if (bot) bot->step();
        };
        // A stop due on a frame boundary is met there, whatever the rounding of summed frame times.
        const double tolerance = o.dt * 1e-3;
        while (!engine->quitRequested()) {
            if (o.seconds && engine->time().unscaledTime() + tolerance >= *o.seconds) break;
            engine->frame(o.dt);
        }
        if (bot) bot->runEnded();
        engine->shutdown();
        if (bot && !bot->completed()) return Autoplay::kExitNotCompleted;
    } catch (const SceneError& e) {
        err << "quillborn: " << e.what() << '\n';
        return kExitSceneFile;
    } catch (const std::exception& e) {
        err << "quillborn: " << where() << e.what() << '\n';
        return kExitFailure;
    } catch (...) {
        err << "quillborn: " << where() << "an exception that is not a std::exception\n";
        return kExitFailure;
    }
    return 0;
}

}  // namespace qb
