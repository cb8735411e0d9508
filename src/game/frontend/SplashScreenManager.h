#pragma once
// The title movie: plays without controls over a black background, then the next scene loads in the
// background behind the loading panel and replaces this one as soon as it is ready.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Animation;

class SplashScreenManager : public Component {
public:
    static void describe(TypeInfo<SplashScreenManager>& t);

    void Start() override;

    std::string sceneName;   // the scene after the movie
    std::string splashName;  // the movie: a clip of `movie`
    Animation* movie = nullptr;
    SceneObject* loadingPanel = nullptr;

private:
    Sequence PlayMovie();
};

}  // namespace qb
