#pragma once
// The physics of one scene, on Bullet (which no header shows).
//
// Each fixed step (Engine::frame, after every component's FixedUpdate): objects whose transform
// changed move their collision objects (static colliders, triggers, kinematic and teleported bodies),
// bodies take their forces and velocities, the world advances one step of Time::fixedDeltaTime with
// gravity (0, -9.81, 0), dynamic bodies write their poses back to their objects, and the contact and
// trigger callbacks of the step are delivered (see ContactTracker).
//
// Queries see collision objects as of the last step, plus what joined, left or moved through the
// character capsule since; syncTransforms() brings in transforms changed since then.
//
// Which pairs report: a solid pair when at least one side is a dynamic body; a trigger pair when at
// least one side is a Rigidbody or a character capsule. Static against kinematic neither collides
// nor reports.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace qb {

class BulletWorld;
class CharacterCapsule;
class Collider;
class Rigidbody;
class Scene;
class SceneObject;
struct ColliderShape;

// Layer 2 is left out of queries unless asked for.
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct RaycastHit {
    SceneObject* object = nullptr;  // the collider's object
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Where a character capsule's sweep stopped.
struct SweepHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static Vec3 gravity() { return {0, -9.81f, 0}; }

    // One fixed step and its callbacks.
    void step();
    // Moves collision objects whose objects' transforms changed since the last step.
    void syncTransforms();

    // The closest hit along a ray. A ray starting inside a collider does not hit it. An infinite
    // distance reaches the farthest collision object.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // Every object with a collider overlapping the sphere, each once, into `out` (cleared first).
    void overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out,
                       uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterCapsule;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void reshapeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCharacter(CharacterCapsule& c);
    void removeCharacter(CharacterCapsule& c);
    void reshapeCharacter(CharacterCapsule& c);

    // What the character capsule moves with.
    const ColliderShape& characterShape(const CharacterCapsule& c) const;
    // Its capsule's centre now, following a teleport of its object first.
    Vec3 characterCenter(CharacterCapsule& c);
    // Gathers, once per move, what its capsule at that centre could meet within `reach`: the move's
    // sweeps and overlap tests look at nothing else. False when nothing is there (free air).
    bool gatherAroundCharacter(const CharacterCapsule& c, Vec3 center, float reach);
    // Sweeps its capsule from a centre, ignoring itself and triggers; hits facing away are skipped.
    // With `bodies`, dynamic bodies stop it too, as walls: their normals are made horizontal.
    std::optional<SweepHit> sweepCharacter(const CharacterCapsule& c, Vec3 from, Vec3 direction,
                                           float distance, bool bodies);
    // Both look only at what gatherAroundCharacter() found.
    // How far its capsule at that centre must move to leave the static or kinematic collider it
    // overlaps most (zero if none).
    Vec3 characterOverlap(const CharacterCapsule& c, Vec3 center);
    // Puts its capsule there and its object with it.
    void placeCharacter(CharacterCapsule& c, Vec3 center);

    Scene& scene_;
    std::unique_ptr<BulletWorld> impl_;
};

}  // namespace qb
