#include "platform/engine/Engine.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/services/Analytics.h"

namespace qb {

Engine::Engine(const EngineOptions& o)
    : log_(&trace_),
      time_(&trace_),
      dataDir_(o.dataDir),
      settings_(o.assetsDir / Settings::kFileName),
      loader_(std::make_unique<SceneLoader>(o.assetsDir)),
      scenes_(*this, *loader_) {
    if (o.traceObserver) trace_.setObserver(o.traceObserver);
    if (o.traceToMemory)
        trace_.openMemory();
    else if (!o.tracePath.empty() && !trace_.open(o.tracePath))
        throw std::runtime_error("cannot write the trace file " + o.tracePath);
    log_.setQuiet(o.quietLog);
    if (o.seed) {
        random_.seed(*o.seed);
        cosmeticRandom_.seed(*o.seed);
    }
    prefs_ = std::make_unique<Prefs>(dataDir_, log_, &trace_);
    analytics_ = std::make_unique<Analytics>(dataDir_, log_, trace_);
    ads_ = std::make_unique<Ads>(o.adsMode, time_, trace_);
    if (o.adsInitialised) ads_->initialize(false);
    sounds_ = std::make_unique<SoundBank>(o.assetsDir / "sounds");
    audio_ = std::make_unique<AudioMixer>();
    playerSettings_ = std::make_unique<PlayerSettings>(*prefs_, log_);
    windowPolicy_ = std::make_unique<WindowPolicy>(*playerSettings_);
    auto levels = [this] {
        const PlayerSettings& s = *playerSettings_;
        audio_->setGains(s.masterGain(), s.musicGain(), s.effectsGain());
    };
    playerSettings_->onChanged = levels;
    levels();
}

Engine::~Engine() {
    // Components go before the services they may call on their way out.
    scenes_.unload();
}

const std::filesystem::path& Engine::assetsDir() const {
    return loader_->assetsDir();
}

void Engine::frame(float unscaledDt) {
    time_.beginFrame(unscaledDt);
    trace_.setClock(time_.frameCount(), time_.unscaledTime());
    scenes_.beginFrame();
    // A scene loaded or swapped in since the last frame starts before any advert event, front input
    // or script command of this frame can reach it.
    if (Scene* s = scene()) s->startPending();
    ads_->tick();
    if (onInput) onInput();
    if (Scene* s = scene()) {
        // Objects woken by this frame's input.
        s->startPending();
        while (time_.nextFixedStep()) {
            s->fixedUpdate();
            // Its contact and trigger callbacks run before the next fixed step.
            if (PhysicsWorld* p = s->existingPhysics()) p->step();
        }
        s->update();
        s->scheduler().run();
        s->lateUpdate();
        if (onPresent) onPresent();
        s->endFrame();
    }
    scenes_.endFrame();
    input_.endFrame();
    trace_.flush();
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // What the scene's components do on their way out is traced before the final line.
    scenes_.unload();
    if (trace_.enabled()) {
        std::string all = "{";
        for (const auto& [k, v] : prefs_->all()) {
            if (all.size() > 1) all += ',';
            Trace::appendEscaped(all, k);
            all += ':' + std::to_string(v);
        }
        all += '}';
        trace_.event("end").raw("prefs", all);
    }
}

}  // namespace qb
