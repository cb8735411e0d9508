#include "game/frontend/SplashScreenManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animation.h"

namespace qb {

void SplashScreenManager::describe(TypeInfo<SplashScreenManager>& t) {
    t.field("sceneName", &SplashScreenManager::sceneName);
    t.field("splashName", &SplashScreenManager::splashName);
    t.field("movie", &SplashScreenManager::movie);
    t.field("loadingPanel", &SplashScreenManager::loadingPanel);
}

void SplashScreenManager::Start() {
    startSequence("PlayMovie", PlayMovie());
}

Sequence SplashScreenManager::PlayMovie() {
    // A movie that cannot play (unknown clip) is over at once: the game goes on.
    movie->play(splashName);
    while (movie->isPlaying()) co_await nextFrame();
    loadingPanel->setActive(true);
    engine().scenes().loadSceneAsync(sceneName);
}

}  // namespace qb
