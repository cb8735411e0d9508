#include "platform/engine/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxPushOuts = 4;
constexpr float kMinMove = 1e-5f;
// The gap kept even with a skin width of 0, so sweeps never start touching.
constexpr float kMinSkin = 0.001f;
// A contact normal this far off horizontal is under (or over) the capsule, not beside it.
constexpr float kSideNormalY = 0.05f;
// How far past a ledge's edge, and from how high, its top is looked at.
constexpr float kLedgeAhead = 0.02f;
constexpr float kLedgeAbove = 0.05f;

float flatDistance(Vec3 a, Vec3 b) {
    // std::hypot's answer for finite floats (their squares are exact in double, the sum and root
    // rounded as it rounds them), without its call: twice a move.
    const double dx = a.x - b.x, dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

void CharacterCapsule::describe(TypeInfo<CharacterCapsule>& t) {
    t.field("center", &CharacterCapsule::center_);
    t.field("radius", &CharacterCapsule::radius_);
    t.field("height", &CharacterCapsule::height_);
    t.field("stepOffset", &CharacterCapsule::stepOffset);
    t.field("skinWidth", &CharacterCapsule::skinWidth);
    t.field("slopeLimit", &CharacterCapsule::slopeLimit);
}

void CharacterCapsule::setCenter(Vec3 c) {
    center_ = c;
    if (node_) scene().physics().reshapeCharacter(*this);
}

void CharacterCapsule::setRadius(float r) {
    radius_ = r;
    if (node_) scene().physics().reshapeCharacter(*this);
}

void CharacterCapsule::setHeight(float h) {
    height_ = h;
    if (node_) scene().physics().reshapeCharacter(*this);
}

ColliderShape CharacterCapsule::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Capsule;
    out.radius = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.z));
    out.height = std::max(std::fabs(height_ * s.y), 2 * out.radius);
    out.center = scale(center_, s);
    return out;
}

void CharacterCapsule::OnEnable() {
    scene().physics().addCharacter(*this);
}

void CharacterCapsule::OnDisable() {
    scene().physics().removeCharacter(*this);
    flags_ = kNone;
}

uint8_t CharacterCapsule::move(Vec3 d) {
    if (!node_) return kNone;
    PhysicsWorld& w = scene().physics();
    Vec3 pos = w.characterCenter(*this);
    // On the ground and not jumping: follow the ground down slopes and steps, up to stepOffset.
    float snap = isGrounded() && d.y <= 0 ? stepOffset : 0;
    // Every pass of the move stays this close to where it starts: what is farther cannot be met.
    const float reach = d.length() + stepOffset + snap + 2 * std::max(skinWidth, kMinSkin) + kMinSkin;
    if (!w.gatherAroundCharacter(*this, pos, reach)) {
        // Free air: nothing to sweep against.
        w.placeCharacter(*this, pos + d);
        flags_ = kNone;
        return flags_;
    }
    // Teleported into something, or something static or kinematic moved into it: out first, or the
    // sweeps would start inside. Dynamic bodies are pushed out by the simulation instead.
    for (int i = 0; i < kMaxPushOuts; ++i) {
        Vec3 out = w.characterOverlap(*this, pos);
        if (out.sqrLength() == 0) break;
        pos += out + out.normalized() * kMinSkin;
        w.gatherAroundCharacter(*this, pos, reach);
    }
    float fall = std::max(0.0f, -d.y);
    uint8_t flags = kNone;
    // The move in three passes, up, across and down, so the ground is felt whatever the horizontal
    // speed and a small fall still lands.
    if (d.y > 0) pos = slide(w, Pass::Up, pos, {0, d.y, 0}, flags);
    Vec3 across{d.x, 0, d.z};
    if (across.sqrLength() > kMinMove * kMinMove) {
        uint8_t acrossFlags = kNone;
        Vec3 plain = slide(w, Pass::Across, pos, across, acrossFlags);
        Vec3 stepped;
        uint8_t stepFlags = kNone;
        bool blocked = flatDistance(plain, pos) + kMinMove < across.length();
        if (blocked && d.y <= 0 && !(stepOffset < kMinMove) &&
            stepUp(w, pos, across, fall, plain, stepped, stepFlags)) {
            w.placeCharacter(*this, stepped);
            flags_ = flags | stepFlags;
            return flags_;
        }
        pos = plain;
        flags |= acrossFlags;
    }
    std::optional<SweepHit> ground;
    pos = descend(w, pos, fall, snap, flags, ground);
    w.placeCharacter(*this, pos);
    flags_ = flags;
    return flags_;
}

Vec3 CharacterCapsule::slide(PhysicsWorld& w, Pass pass, Vec3 pos, Vec3 rest, uint8_t& flags,
                             std::optional<SweepHit>* ground) const {
    const bool down = pass == Pass::Down;
    // Dynamic bodies only stand in its way: it neither stands nor lands on them, and when one rolls
    // into it the simulation pushes the body out, never the capsule.
    const bool bodies = pass == Pass::Across;
    const float skin = std::max(skinWidth, kMinSkin);
    std::optional<Vec3> lastNormal;
    for (int i = 0; i < kMaxSlides; ++i) {
        float len = rest.length();
        if (len < kMinMove) break;
        Vec3 dir = rest * (1 / len);
        std::optional<SweepHit> hit = w.sweepCharacter(*this, pos, dir, len + skin, bodies);
        if (!hit) {
            pos += rest;
            break;
        }
        // Stop skinWidth short of it, so the next sweep starts clear.
        float travel = std::clamp(hit->distance - skin, 0.0f, len);
        pos += dir * travel;
        Vec3 n = hit->normal;
        bool stands = false;
        if (n.y > kSideNormalY) {
            flags |= kBelow;
            stands = walkable(n) || (down && onLedge(w, *hit, pos));
            if (stands && ground) *ground = hit;
        } else if (n.y < -kSideNormalY) {
            flags |= kAbove;
        } else {
            flags |= kSides;
        }
        // Going down, a ledge's edge holds like the floor instead of sliding it off.
        rest = clip(dir * (len - travel), down && stands ? Vec3::up() : n);
        // Into the surface before: along the crease of the two instead.
        if (lastNormal && dot(rest, *lastNormal) < 0) {
            Vec3 crease = cross(*lastNormal, n);
            float c2 = crease.sqrLength();
            rest = c2 > 1e-8f ? crease * (dot(rest, crease) / c2) : Vec3::zero();
        }
        lastNormal = n;
    }
    return pos;
}

Vec3 CharacterCapsule::clip(Vec3 rest, Vec3 n) const {
    if (walkable(n) && rest.y <= 0) {
        // Ground takes the fall; the horizontal part follows the slope up.
        Vec3 flat{rest.x, 0, rest.z};
        float into = dot(flat, n);
        return into < 0 ? Vec3{flat.x, -into / n.y, flat.z} : flat;
    }
    // Too steep to climb: walk along it, never up it. What falls onto it slides off. (The part into
    // the normal's flat side, taken off without making that side a unit vector: one division and no
    // root at every hit of a swarm.)
    Vec3 side{n.x, 0, n.z};
    float side2 = side.sqrLength();
    if (side2 > 1e-8f) {
        float into = dot(rest, side);
        if (into < 0) rest -= side * (into / side2);
    }
    float d = dot(rest, n);
    if (d < 0) rest -= n * d;
    return rest;
}

bool CharacterCapsule::walkable(Vec3 n) const {
    // Asked at every hit of every sweep: the cosine is worked out again only once the limit changed.
    if (!(slopeLimit == limitOfCos_)) {
        limitOfCos_ = slopeLimit;
        walkableCos_ = std::cos(slopeLimit * kDeg2Rad) - 1e-4f;
    }
    return n.y >= walkableCos_;
}

Vec3 CharacterCapsule::descend(PhysicsWorld& w, Vec3 pos, float fall, float snap, uint8_t& flags,
                               std::optional<SweepHit>& ground) const {
    if (fall + snap < kMinMove) return pos;
    uint8_t f = kNone;
    Vec3 p = slide(w, Pass::Down, pos, {0, -(fall + snap), 0}, f, &ground);
    // No ground within the snap: walked off a ledge, and falls only as far as asked.
    if (!(f & kBelow) && snap > 0) return pos - Vec3{0, fall, 0};
    flags |= f;
    return p;
}

bool CharacterCapsule::stepUp(PhysicsWorld& w, Vec3 from, Vec3 across, float fall, Vec3 plain, Vec3& to,
                              uint8_t& flags) const {
    const float skin = std::max(skinWidth, kMinSkin);
    float rise = stepOffset;
    if (auto ceiling = w.sweepCharacter(*this, from, Vec3::up(), rise + skin, false))
        rise = std::max(0.0f, ceiling->distance - skin);
    if (rise < kMinMove) return false;
    uint8_t f = kNone;
    Vec3 p = slide(w, Pass::Across, from + Vec3::up() * rise, across, f);
    if (flatDistance(p, from) <= flatDistance(plain, from) + kMinMove) return false;
    std::optional<SweepHit> ground;
    p = descend(w, p, fall + rise, 0, f, ground);
    // What it lands on must be no higher than stepOffset above where its bottom was.
    float bottom = from.y - w.characterShape(*this).height / 2;
    if (!ground || ground->point.y - bottom > stepOffset) return false;
    to = p;
    flags = f;
    return true;
}

bool CharacterCapsule::onLedge(PhysicsWorld& w, const SweepHit& hit, Vec3 center) const {
    // On a ledge's edge the contact normal leans like a steep slope's; the surface just past the edge,
    // away from the capsule, tells the two apart.
    Vec3 ahead{hit.point.x - center.x, 0, hit.point.z - center.z};
    ahead = ahead.normalized() * kLedgeAhead;
    auto top = w.raycast(hit.point + ahead + Vec3::up() * kLedgeAbove, -Vec3::up(), 2 * kLedgeAbove, ~0u);
    return top && walkable(top->normal);
}

}  // namespace qb
