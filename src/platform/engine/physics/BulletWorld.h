#pragma once
// Physics internals: the Bullet world of one scene, and which colliders, bodies and character
// capsules are in it. Only physics .cpp files include it; the rest of the game sees PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics/Broadphase.h"
#include "platform/engine/physics/CharacterSweep.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/PhysicsQueries.h"
#include "platform/engine/physics/StepWorld.h"
#include "platform/engine/physics/TriggerDispatcher.h"

namespace qb {

class CharacterCapsule;
class Collider;
class PhysicsBody;
class Rigidbody;
class SceneObject;
struct PhysicsNode;

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCharacter(CharacterCapsule& c);
    void removeCharacter(CharacterCapsule& c);
    // Remakes a node's shape from its collider or capsule and its object's scale.
    void reshape(PhysicsNode& n);
    // Moves a node's own collision object to its object if that moved since: a teleport, which
    // carries no velocity.
    void follow(PhysicsNode& n);

    // Still colliders are looked at only when one of their objects may have moved.
    void syncTransforms(bool stillMoved);
    void step(float dt, bool stillMoved);

    PhysicsQueries& queries() { return queries_; }
    CharacterSweep& characters() { return characters_; }
    // Changes whenever a still collider (static, or a static trigger) comes, goes or moves.
    uint64_t stillVersion() const { return stillVersion_; }

private:
    // Leaves out pairs within one body or one object, besides what the groups leave out.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    PhysicsNode* newNode(SceneObject& o);
    void releaseNode(PhysicsNode* n);
    void attach(Collider& c);
    void detach(Collider& c);
    void addStandalone(PhysicsNode& n, std::unique_ptr<btCollisionObject> object, int group, int flags);
    void removeStandalone(PhysicsNode& n);
    std::vector<PhysicsNode*>& listOf(const PhysicsNode& n);
    // follow() for a node whose object moved: to that transform version.
    void catchUp(PhysicsNode& n, uint64_t version);
    void placeNode(PhysicsNode& n, bool teleport);
    // Sleeping bodies around a still collider sleep on unless woken when it comes, goes or moves.
    void wakeAround(const btCollisionObject& o);
    // The body a collider on this object moves with: the nearest in the world, on it or above.
    static PhysicsBody* bodyFor(const SceneObject& o);

    btDefaultCollisionConfiguration config_;
    TriggerDispatcher dispatcher_{&config_};
    Broadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    StepWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    PhysicsQueries queries_{world_, broadphase_};
    CharacterSweep characters_{world_, broadphase_};
    Filter filter_;
    ContactTracker contacts_;
    std::vector<std::unique_ptr<PhysicsNode>> nodePool_;
    std::vector<PhysicsNode*> freeNodes_;
    // Nodes with their own collision object: still ones (static colliders and static triggers),
    // and the rest, which may move at any step.
    std::vector<PhysicsNode*> stillNodes_, movingNodes_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    uint32_t nextId_ = 1;
    uint64_t stillVersion_ = 1;
    std::vector<Collider*> collidersScratch_;
};

}  // namespace qb
