#include "platform/kits/enemy/FlyingSteering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

namespace {

// Turns tried, in degrees, toward the side that worked last, before the other side.
constexpr std::array kTurns{35.0f, 70.0f, 100.0f, 135.0f};

bool part(const SceneObject* hit, const SceneObject* of) {
    return of && hit && (hit == of || hit->isDescendantOf(*of));
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void FlyingSteering::describe(TypeInfo<FlyingSteering>& t) {
    t.field("speed", &FlyingSteering::speed);
    t.field("acceleration", &FlyingSteering::acceleration);
    t.field("climbSpeed", &FlyingSteering::climbSpeed);
    t.field("minHeight", &FlyingSteering::minHeight);
    t.field("maxHeight", &FlyingSteering::maxHeight);
    t.field("openGround", &FlyingSteering::openGround);
    t.field("lookAhead", &FlyingSteering::lookAhead);
    t.field("climbProbe", &FlyingSteering::climbProbe);
    t.field("clearance", &FlyingSteering::clearance);
}

std::optional<Vec3> FlyingSteering::blocked(PhysicsWorld& world, Vec3 from, Vec3 dir, uint32_t mask,
                                            const SceneObject* ignore) const {
    // The centre and the underside: a body skimming a roof edge is blocked too.
    for (Vec3 origin : {from, from - Vec3::up() * clearance})
        if (auto hit = world.raycast(origin, dir, lookAhead + clearance, mask);
            hit && !part(hit->object, ignore))
            return hit->normal;
    return std::nullopt;
}

float FlyingSteering::groundBelow(PhysicsWorld& world, Vec3 position, uint32_t mask) const {
    auto hit = world.raycast(position, -Vec3::up(), std::numeric_limits<float>::infinity(), mask);
    return hit ? hit->point.y : openGround;
}

Vec3 FlyingSteering::step(PhysicsWorld& world, Vec3 position, Vec3 goal, float dt, uint32_t layerMask,
                          const SceneObject* ignore) {
    if (dt <= 0) return position;
    const float ground = groundBelow(world, position, layerMask);
    const float goalY = std::clamp(goal.y, ground + minHeight, ground + std::max(maxHeight, minHeight));

    // Horizontal: toward the goal, easing in over the last stretch so the body settles on it.
    const Vec3 to = flat(goal - position);
    const float gap = to.length();
    const float cruise = std::min(speed, gap * 2);
    Vec3 want = gap > 0.05f ? to / gap * cruise : Vec3();
    float rise = std::clamp((goalY - position.y) * 2, -climbSpeed, climbSpeed);

    if (cruise > 0 && gap > 0.05f) {
        const Vec3 dir = to / gap;
        if (auto wall = blocked(world, position, dir, layerMask, ignore)) {
            if (!blocked(world, position + Vec3::up() * climbProbe, dir, layerMask, ignore)) {
                // Low enough to climb: rise first, creep forward.
                rise = climbSpeed;
                want = dir * (cruise * 0.2f);
            } else {
                want = Vec3();
                // Along the wall first, on the side that worked last; then wider turns, for corners.
                const Vec3 along = flat(cross(Vec3::up(), *wall)).normalized();
                auto tryWay = [&](Vec3 d, float s) {
                    if (d.sqrLength() < 0.5f || blocked(world, position, d, layerMask, ignore)) return false;
                    side_ = s;
                    want = d * cruise;
                    return true;
                };
                bool found = tryWay(along * side_, side_) || tryWay(along * -side_, -side_);
                for (size_t i = 0; !found && i < kTurns.size(); ++i)
                    for (float s : {side_, -side_})
                        if ((found = tryWay(Quat::angleAxis(kTurns[i] * s, Vec3::up()) * dir, s))) break;
                if (!found) rise = climbSpeed;  // boxed in: only up is left
            }
        }
    }

    velocity_ = moveTowards(velocity_, Vec3(want.x, rise, want.z), acceleration * dt);
    Vec3 move = velocity_ * dt;
    // Never into what lies along the move: the part of it into the surface is taken away.
    const float length = move.length();
    if (length > 0) {
        const Vec3 dir = move / length;
        if (auto hit = world.raycast(position, dir, length + clearance, layerMask);
            hit && !part(hit->object, ignore)) {
            const float into = dot(move, hit->normal);
            if (into < 0) {
                move -= hit->normal * into;
                velocity_ -= hit->normal * dot(velocity_, hit->normal);
            }
            // Already closer than the clearance: eased back out along the surface's normal.
            const float room = hit->distance - clearance;
            if (room < 0) move += hit->normal * std::min(-room, speed * dt);
        }
    }
    return position + move;
}

}  // namespace qb
