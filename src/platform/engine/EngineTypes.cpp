#include "platform/engine/EngineTypes.h"

#include "platform/engine/Registry.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/Pulse.h"
#include "platform/engine/animation/Spin.h"
#include "platform/engine/animation/StrideSwing.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PanelSwitch.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/SettingsPanel.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"

namespace qb {

void registerEngineTypes() {
    Registry& r = registry();
    r.add<AudioSource>("AudioSource");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<Rigidbody>("Rigidbody");
    r.add<CharacterCapsule>("CharacterCapsule");
    r.add<Text>("Text");
    r.add<Canvas>("Canvas");
    r.add<Rect>("Rect");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<Toggle>("Toggle");
    r.add<TextInput>("TextInput");
    r.add<PanelSwitch>("PanelSwitch");
    r.add<SettingsPanel>("SettingsPanel");
    r.add<Animation>("Animation");
    r.add<Animator>("Animator");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<StrideSwing>("StrideSwing");
    r.add<Spin>("Spin");
    r.add<Pulse>("Pulse");
    r.add<BlobShadow>("BlobShadow");
}

}  // namespace qb
