#pragma once
// Bullet's dynamics world, with the per-step walks that visit every collision object narrowed to the
// objects that can need them. Physics internals: only physics .cpp files include it.
//
// What it relies on: static and kinematic objects (character capsules, triggers, kinematic bodies)
// get exact bounds from whoever places them (btCollisionWorld::updateSingleAabb right after), so
// the step refreshes the bounds of dynamic bodies only.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/Broadphase.h"

namespace qb {

class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, Broadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

    void updateAabbs() override;

protected:
    // A kinematic body that moved without turning gets its velocity straight from the move.
    void saveKinematicState(btScalar timeStep) override;
    // With no dynamic body there is nothing to solve: islands and the solver are skipped.
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    bool anyDynamic() const;

    // Its list of every rigid body: Bullet's own list of moving bodies leaves out kinematic ones, which
    // a mass of 0 flags static too.
    const Broadphase& broadphase_;
};

}  // namespace qb
