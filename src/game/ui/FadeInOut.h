#pragma once
// Covers the screen with a full-screen image and uncovers it again, hiding the model swap of a
// transformation.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;

class FadeInOut : public Component {
public:
    static void describe(TypeInfo<FadeInOut>& t);

    // Covers over half a second, holds a second, uncovers over half a second.
    void start();
    // Uncovers from opaque over half a second; does not enable the cover.
    void stop();
    // Raises the cover's opacity by speed per second; then loads the scene, or holds and uncovers.
    Sequence ScreenFadeIn(float speed, bool loadScene, std::string scene);
    // Lowers the cover's opacity from 1 by speed per second, disabling it once nearly clear.
    Sequence ScreenFadeOut(float speed);

    Image* screenFade = nullptr;  // the cover image widget
};

}  // namespace qb
