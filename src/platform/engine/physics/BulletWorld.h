#pragma once
// Physics internals: with StepWorld.h, the headers that include Bullet. Only physics .cpp files
// include them; the rest of the game sees PhysicsWorld.
//
// Every collider and character capsule in the world is a PhysicsNode. A static collider, a trigger
// or a character capsule has a Bullet collision object of its own; a solid collider that moves with
// a Rigidbody is one shape of that body's compound. Nodes are pooled and never freed while the world
// lives, so an event still pending in a callback can always check its party's id.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/StepWorld.h"

namespace qb {

class CharacterCapsule;
class Rigidbody;
struct PhysicsBody;

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toQb(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQb(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform poseOf(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}
inline btTransform poseOf(const SceneObject& o) {
    return poseOf(o.position(), o.rotation());
}

// Shapes stay this thick at least, so a flat box or a zero radius still makes a valid shape.
constexpr float kMinExtent = 0.001f;

// Something a character capsule's move may meet, with what its sweeps and overlap tests ask of it.
// Gathered once per move: nothing else moves meanwhile.
struct NearbyObject {
    enum class Kind : uint8_t {
        Sphere,  // a sphere, or a capsule with no cylinder
        Box,     // a box that is not turned
        Other,
    };
    btCollisionObject* object = nullptr;
    btVector3 lo, hi;  // its broadphase bounds
    btVector3 origin;
    btVector3 half;       // Box: its half extents
    btScalar radius = 0;  // Sphere: its radius
    Kind kind = Kind::Other;
    bool dynamic = false;
};

struct PhysicsNode {
    ContactParty party;
    Collider* collider = nullptr;
    CharacterCapsule* character = nullptr;
    // The body it moves with: as one of its compound's shapes, or as a trigger riding along.
    PhysicsBody* body = nullptr;
    ColliderShape dims;
    Vec3 scale;  // the lossy scale `dims` were made for
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;       // none for a shape of a body's compound
    size_t slot = 0;                                 // index in BulletWorld's standalone list
    uint64_t version = 0;                            // transform version last followed
    btTransform local = btTransform::getIdentity();  // compound shape: pose in the body object's frame
    // Character capsule: the still colliders within these bounds, as of that still version.
    std::vector<NearbyObject> stillNear;
    btDbvtVolume stillRoom = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
    uint64_t stillVersion = 0;
};

struct PhysicsBody {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsNode*> shapes;  // in compound order
    std::vector<PhysicsNode*> riders;  // triggers moving with it
    // The body's frame (centre of mass, principal axes) in its object's frame.
    btTransform principal = btTransform::getIdentity();
    btVector3 unitInertia{1, 1, 1};  // inertia at a mass of 1
    float thinnest = 0;              // smallest half-size of its shapes
    uint64_t version = 0;
    int group = 0;
    float dampingDt = 0;  // the step its damping was worked out for
    bool moved = false;   // kinematic, by movePosition/moveRotation this step
};

// Bullet's dispatcher, except that a character capsule meeting a trigger box that is not turned is
// judged in closed form: Bullet's general convex test (GJK, and EPA once inside) would cost most of a
// step while a character stands in a trigger. Such pairs touch through `touches`, with no manifold.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerDispatcher(btCollisionConfiguration* config);
    // The pairs found touching by the last dispatch.
    std::vector<std::pair<PhysicsNode*, PhysicsNode*>> touches;

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
};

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
    // Moves a node's collision object to its object; a teleport carries no velocity.
    void placeNode(PhysicsNode& n, bool teleport);

    void syncTransforms();
    void step(float dt);

    // The node behind a collision object; `index` picks a body's compound shape.
    static PhysicsNode* nodeOf(const btCollisionObject* o, int index);
    static bool accepts(const PhysicsNode& n, uint32_t layerMask, bool hitTriggers);
    static bool isBody(const btCollisionObject* o);
    // Static colliders and triggers.
    static bool isStill(const btCollisionObject& o);

    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    // Stands in for query shapes (overlap spheres, a character's capsule somewhere else); not in the world.
    btSphereShape probeSphere{1};
    btCollisionObject probe;
    // What a character capsule's move may meet, and the stack of the tree walks that find it; reused
    // so moves allocate nothing.
    std::vector<NearbyObject> nearby;
    std::vector<const btDbvtNode*> nearbyStack;
    // Changes whenever a still collider (static, or a static trigger) comes, goes or moves.
    uint64_t stillVersion() const { return stillVersion_; }
    // Calls f(object) for each collision object whose broadphase leaf meets the bounds.
    template <class F>
    void forEachIn(const btDbvtVolume& bounds, F&& f);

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
    btTransform nodePose(const PhysicsNode& n) const;
    // Sleeping bodies around a still collider sleep on unless woken when it comes, goes or moves.
    void wakeAround(const btCollisionObject& o);
    static PhysicsBody* bodyFor(const SceneObject& o);
    void rebuild(PhysicsBody& b);
    void applyMass(PhysicsBody& b);
    void applyFlags(PhysicsBody& b);
    void teleport(PhysicsBody& b);
    void syncBody(PhysicsBody& b);
    void pushRequests(PhysicsBody& b, float dt);
    void writeBack(PhysicsBody& b);
    void gatherContacts();

    Filter filter_;
    ContactTracker contacts_;
    std::vector<std::unique_ptr<PhysicsNode>> nodePool_;
    std::vector<PhysicsNode*> freeNodes_;
    std::vector<PhysicsNode*> standalone_;  // nodes with their own collision object
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    uint32_t nextId_ = 1;
    uint64_t stillVersion_ = 1;
    std::vector<Collider*> collidersScratch_;
    std::vector<btScalar> massesScratch_;
};

template <class F>
void BulletWorld::forEachIn(const btDbvtVolume& bounds, F&& f) {
    // Both broadphase trees, on a stack kept from walk to walk: Bullet's own walks allocate theirs,
    // or make a virtual call per leaf.
    auto& stack = nearbyStack;
    if (stack.size() < 2) stack.resize(64);
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        size_t top = 0;
        stack[top++] = tree.m_root;
        while (top > 0) {
            const btDbvtNode* node = stack[--top];
            if (!Intersect(node->volume, bounds)) continue;
            if (node->isinternal()) {
                if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
                stack[top++] = node->childs[0];
                stack[top++] = node->childs[1];
                continue;
            }
            f(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject));
        }
    }
}

}  // namespace qb
