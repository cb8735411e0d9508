#pragma once
// A trigger volume on the ring road: tells the HUD each time something enters or leaves it.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class PeerHud;

class PeerTrigger : public Component {
public:
    static void describe(TypeInfo<PeerTrigger>& t);

    void OnTriggerEnter(SceneObject& other) override;
    void OnTriggerExit(SceneObject& other) override;

    int index = 0;
    PeerHud* hud = nullptr;
};

}  // namespace qb
