#pragma once
// On the wolf's contact collider: every contact that begins with an enemy costs it damageAmount.
// The hit is the body's, not a weapon's, so it is not marked as the player's.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class WolfAttack : public Component {
public:
    static void describe(TypeInfo<WolfAttack>& t);

    void OnTriggerEnter(SceneObject& other) override;
    void OnCollisionEnter(SceneObject& other) override;

    float damageAmount = 10;

private:
    void hit(SceneObject& other);
};

}  // namespace qb
