/*
 * Cuts Bullet's per-step passes down to the bodies that need them. Bounds are refreshed for awake
 * dynamic bodies, kinematic velocities come from the broadphase's list of movers, and island
 * building and solving are skipped while no dynamic body exists.
 */
#include "platform/engine/physics/StepWorld.h"

#include <cstring>

namespace qb {

bool StepWorld::anyDynamic() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) return true;
    return false;
}

void StepWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // A sleeping body stays where it is, so its last bounds still hold.
        if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
    // The velocity below divides by the step.
    if (timeStep == 0) return;
    for (const Broadphase::Mover& mover : broadphase_.movers()) {
        btRigidBody* body = mover.body;
        if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        // The pose saved by the previous step against the present one. Differing bits alone don't
        // prove a turn, as 0 and -0 compare equal, so the numbers then decide.
        const btTransform& from = body->getInterpolationWorldTransform();
        const btTransform& to = body->getWorldTransform();
        // The same bits are the same basis, the common case (a character capsule never turns), told
        // at a fraction of comparing the nine numbers.
        const bool turned = std::memcmp(&from.getBasis(), &to.getBasis(), sizeof(btMatrix3x3)) != 0 &&
                            !(from.getBasis() == to.getBasis());
        // Bullet's own version reads the motion state and works out angular velocity, which the
        // short way below leaves out.
        if (body->getMotionState() || turned) {
            body->saveKinematicState(timeStep);
            continue;
        }
        // A move of 0.1 in a step of 0.02 gives 5 units per second.
        btVector3 v = (to.getOrigin() - from.getOrigin()) / timeStep;
        const btVector3 still(0, 0, 0);
        body->setLinearVelocity(v);
        body->setAngularVelocity(still);
        body->setInterpolationLinearVelocity(v);
        body->setInterpolationAngularVelocity(still);
        // Starts the next step's measurement from here. Without it a body that stopped would still
        // show a velocity.
        body->setInterpolationWorldTransform(to);
    }
}

void StepWorld::calculateSimulationIslands() {
    if (anyDynamic()) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void StepWorld::solveConstraints(btContactSolverInfo& info) {
    if (anyDynamic()) btDiscreteDynamicsWorld::solveConstraints(info);
}

}  // namespace qb
