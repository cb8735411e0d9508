#pragma once
// Bullet's dynamics world, with the per-step walks that visit every collision object narrowed to the
// objects that can need them. Physics internals: only physics .cpp files include it.
//
// What it relies on: static and kinematic objects (character capsules, triggers, kinematic bodies)
// get exact bounds from whoever places them (btCollisionWorld::updateSingleAabb right after), so
// the step refreshes the bounds of dynamic bodies only.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace qb {

class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

protected:
    // A kinematic body that moved without turning gets its velocity straight from the move.
    void saveKinematicState(btScalar timeStep) override;
    // With no dynamic body there is nothing to solve: islands and the solver are skipped.
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    bool anyDynamic() const;

    // Bullet's own list of moving bodies leaves out kinematic ones, which a mass of 0 flags static too.
    std::vector<btRigidBody*> rigidBodies_;
};

}  // namespace qb
