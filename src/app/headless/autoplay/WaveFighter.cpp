#include "app/headless/autoplay/WaveFighter.h"

#include <algorithm>
#include <cmath>

#include "app/headless/autoplay/BotControls.h"
#include "app/headless/autoplay/PathFollower.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

namespace {

// Closer than this (centre to centre) a drone is in reach of a bite.
constexpr float kBiteReach = 2.6f;
// Facing a drone this well, the turret's gun can swing onto it.
constexpr float kFacing = 6;
// The gun swings about 25° either way of the wolf's heading; a little less keeps clear of the stop.
constexpr float kGunSwing = 22;
// Beyond this a drone is walked toward first: the missiles look no farther than 60 m.
constexpr float kTooFar = 50;
// The gun tilts up 20° at most: a drone much higher than that is out of its reach.
constexpr float kSteepest = 28;
// A drone the guns have not hurt for this long is out of their sight.
constexpr double kNoHarm = 6;
// With nowhere to walk to, the wolf fights from where it stands this long before asking again.
constexpr double kRest = 8;
// The aim stick moves the gun's aim about 5° (sideways) and 2.5° (up and down) a frame at full push,
// and the gun follows its aim with a lag; moving the aim a twentieth of the error a frame settles
// without swinging past.
constexpr float kAimShare = 0.05f;
constexpr float kYawPerPush = 5;
constexpr float kPitchPerPush = 2.5f;
// A missile takes the nearest drone within 30° of the gun's line.
constexpr float kMissileCone = 12;
constexpr double kMissileEvery = 0.4;
// Turning on the spot: full push beyond this many degrees off.
constexpr float kFullTurn = 30;

Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}

float flatLength(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

bool alive(const LocationDamage* d) {
    return d && !d->isDead() && !d->object().destroyed() && d->object().activeInHierarchy();
}

// Degrees above the horizontal.
float elevation(Vec3 v) {
    return std::atan2(v.y, flatLength(v)) * kRad2Deg;
}

float turnPush(float turn) {
    return std::copysign(std::clamp(std::fabs(turn) / kFullTurn, 0.25f, 1.0f), turn);
}

}  // namespace

void WaveFighter::step(std::span<LocationDamage* const> enemies, double now) {
    if (!alive(target_)) target_ = nullptr;
    const bool inTurret = BotControls::answers(controls_.aim);
    if (inTurret != wasInTurret_) {
        wasInTurret_ = inTurret;
        lastHarm_ = now;
    }
    if (inTurret) {
        if (!target_ || !inSwing(*target_)) target_ = pickInTurret(enemies);
        // Nothing the gun can reach: back on foot to turn toward the rest.
        if (!target_) {
            standDown();
            return;
        }
        fightInTurret(*target_, now);
    } else if (BotControls::answers(controls_.walk)) {
        if (!target_) target_ = pickOnFoot(enemies);
        if (!target_) {
            controls_.letGo(controls_.walk);
            return;
        }
        fightOnFoot(*target_, now);
    } else {
        // Between the stances the camera glides and no control is shown.
        controls_.letGo(controls_.walk);
        controls_.letGo(controls_.aim);
    }
}

bool WaveFighter::standDown() {
    BotControls::release(controls_.fire);
    controls_.letGo(controls_.aim);
    if (BotControls::answers(controls_.aim)) BotControls::tap(controls_.turretExit);
    return BotControls::answers(controls_.walk);
}

void WaveFighter::moved(bool found, double now) {
    need_ = Need::Nothing;
    lastHarm_ = now;
    if (!found) restUntil_ = now + kRest;
}

LocationDamage* WaveFighter::pickOnFoot(std::span<LocationDamage* const> enemies) const {
    // The least turning and walking.
    LocationDamage* best = nullptr;
    float bestCost = 0;
    const Vec3 at = wolf_.position();
    for (LocationDamage* d : enemies) {
        if (!alive(d)) continue;
        const Vec3 to = d->object().position() - at;
        const float cost = std::fabs(turnTo(flat(wolf_.forward()), flat(to))) / 90 + flatLength(to) / 30;
        if (!best || cost < bestCost) {
            best = d;
            bestCost = cost;
        }
    }
    return best;
}

bool WaveFighter::inSwing(const LocationDamage& d) const {
    const Vec3 to = d.object().position() - wolf_.position();
    return std::fabs(turnTo(flat(wolf_.forward()), flat(to))) <= kGunSwing &&
           elevation(d.object().position() - gun_.position()) <= kSteepest;
}

LocationDamage* WaveFighter::pickInTurret(std::span<LocationDamage* const> enemies) const {
    // Within the gun's swing, the one it points closest to.
    LocationDamage* best = nullptr;
    float bestOff = 0;
    for (LocationDamage* d : enemies) {
        if (!alive(d) || !inSwing(*d)) continue;
        const float off =
            std::fabs(turnTo(flat(gun_.forward()), flat(d->object().position() - gun_.position())));
        if (!best || off < bestOff) {
            best = d;
            bestOff = off;
        }
    }
    return best;
}

void WaveFighter::fightOnFoot(const LocationDamage& target, double now) {
    BotControls::release(controls_.fire);
    const Vec3 to = target.object().position() - wolf_.position();
    if (to.length() < kBiteReach) {
        controls_.letGo(controls_.walk);
        BotControls::tap(controls_.attack);
        return;
    }
    if (now >= restUntil_) {
        if (elevation(target.object().position() - gun_.position()) > kSteepest) need_ = Need::NewAngle;
        if (flatLength(to) > kTooFar) need_ = Need::Closer;
        if (need_ != Need::Nothing) return controls_.letGo(controls_.walk);
    }
    const float turn = turnTo(flat(wolf_.forward()), flat(to));
    if (std::fabs(turn) > kFacing) {
        controls_.push(controls_.walk, turnPush(turn), 0);
        return;
    }
    controls_.letGo(controls_.walk);
    BotControls::tap(controls_.turret);
}

void WaveFighter::fightInTurret(const LocationDamage& target, double now) {
    if (&target != harmed_ || target.hitPoints < harmedTo_) {
        harmed_ = &target;
        harmedTo_ = target.hitPoints;
        lastHarm_ = now;
    }
    if (now - lastHarm_ > kNoHarm && now >= restUntil_) {
        need_ = Need::NewAngle;
        standDown();
        return;
    }
    const Vec3 line = gun_.forward();
    const Vec3 want = (target.object().position() - gun_.position()).normalized();
    const float yawOff = turnTo(flat(line), flat(want));
    // Pitch is positive downwards, as the gun's own angles.
    const float pitchOff = elevation(line) - elevation(want);
    controls_.push(controls_.aim, std::clamp(yawOff * kAimShare / kYawPerPush, -1.0f, 1.0f),
                   std::clamp(-pitchOff * kAimShare / kPitchPerPush, -1.0f, 1.0f));
    BotControls::hold(controls_.fire);
    const float off = std::acos(std::clamp(dot(line, want), -1.0f, 1.0f)) * kRad2Deg;
    if (off < kMissileCone && now >= nextMissile_ && BotControls::tap(controls_.missile))
        nextMissile_ = now + kMissileEvery;
}

}  // namespace qb
