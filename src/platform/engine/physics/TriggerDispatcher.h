#pragma once
// Physics internals: Bullet's dispatcher, except that a character capsule meeting a trigger box that
// is not turned is judged in closed form: Bullet's general convex test (GJK, and EPA once inside)
// would cost most of a step while a character stands in a trigger. Such pairs touch with no
// manifold. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace qb {

class ContactTracker;
struct PhysicsNode;

class TriggerDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerDispatcher(btCollisionConfiguration* config);
    // Tells the tracker every pair the last dispatch found touching: by a manifold point, or in
    // closed form.
    void reportTouches(ContactTracker& contacts);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    // The closed-form pairs found touching since the last report.
    std::vector<std::pair<PhysicsNode*, PhysicsNode*>> touches_;
};

}  // namespace qb
