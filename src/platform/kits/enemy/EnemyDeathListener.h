#pragma once
// What a dying enemy tells the scene. The enemy's LocationDamage calls every listener of its scene,
// phase by phase, once per death: first the blast (left out for mech robots), then the removal of its
// off-screen marker, then the death itself. A listener overrides the phases it takes part in.
namespace qb {

class SceneObject;

class EnemyDeathListener {
public:
    virtual ~EnemyDeathListener() = default;
    virtual void OnEnemyBlast(SceneObject& /*enemy*/) {}
    virtual void OnEnemyMarkerRemoved(SceneObject& /*enemy*/) {}
    virtual void OnEnemyDead(SceneObject& /*enemy*/) {}

protected:
    EnemyDeathListener() = default;
    EnemyDeathListener(const EnemyDeathListener&) = default;
    EnemyDeathListener& operator=(const EnemyDeathListener&) = default;
};

}  // namespace qb
