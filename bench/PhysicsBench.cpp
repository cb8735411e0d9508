/*
 * Times physics by itself: one benchmark measures a whole fixed step, the other a single raycast.
 * Both work on a Yard, which builds its scene in code inside an Engine, then moves the player,
 * steers the drones and steps the world by hand. No engine frame runs, so things move just when
 * fixedStep is called. Each benchmark runs 100 such steps before its timed loop.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {

namespace fs = std::filesystem;
using namespace qb;

constexpr float kRing = 20;  // the player runs this circle
constexpr float kRun = 5;    // units/s
constexpr float kDroneSpeed = 6;
constexpr float kDroneStop = 8;  // horizontal distance at which drones hold
constexpr float kDroneHeight = 4;

// One level's physics load: 150 buildings on a grid around a ring the player runs, 6 trigger boxes
// on the ring, and 12 drones chasing the player.
class Yard {
public:
    // The scene is filled before the engine adopts it. Ownership moves with adopt, so scene_ is
    // read back from the engine, and the raw pointers that build() kept hold good while the engine
    // keeps the scene.
    Yard() {
        std::string tmpl = (fs::temp_directory_path() / "qb-physics-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
        dir_ = tmpl;
        EngineOptions o;
        o.assetsDir = dir_ / "assets";
        o.dataDir = dir_ / "data";
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        auto scene = std::make_unique<Scene>(*engine_, "Yard");
        build(*scene);
        engine_->scenes().adopt(std::move(scene));
        scene_ = engine_->scene();
    }
    ~Yard() {
        // The engine goes first because its data folder lies inside dir_. The error_code overload
        // keeps a failed removal from throwing out of a destructor.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // What a fixed step of the level asks of physics: the player's move, the drones' velocities,
    // and the simulation step with its callbacks.
    void fixedStep() {
        const float dt = engine_->time().fixedDeltaTime();
        SceneObject& p = player_->object();
        // 5 / 20 is 0.25 radians a second, so a lap takes about 25 seconds.
        angle_ += kRun / kRing * dt;
        Vec3 ahead{kRing * std::cos(angle_), 0, kRing * std::sin(angle_)};
        // A copy taken before the move, so the drones below aim at where the player stood when the
        // step began.
        Vec3 pos = p.position();
        // Normalizing fixes the speed at kRun however far the player lags behind the moving point;
        // the angle does not wait for it.
        Vec3 run = Vec3{ahead.x - pos.x, 0, ahead.z - pos.z}.normalized() * kRun;
        // On the ground the fall speed is held at -1, which keeps pressing the capsule down; in
        // the air gravity adds up from the last value.
        fall_ = player_->isGrounded() ? -1.0f : fall_ - 9.8f * dt;
        player_->move(Vec3{run.x, fall_, run.z} * dt);
        for (Rigidbody* d : drones_) {
            Vec3 at = d->object().position();
            Vec3 to{pos.x - at.x, 0, pos.z - at.z};
            float far = to.length();
            // The second limit ends the approach on the stop distance instead of past it: with dt
            // 0.02 and far 8.06, it allows 0.06 / 0.02 = 3 units/s rather than 6. The test also
            // keeps far from being zero in the division.
            Vec3 v =
                far > kDroneStop ? to * (std::min(kDroneSpeed, (far - kDroneStop) / dt) / far) : Vec3::zero();
            // Closes the whole height error in one step, with no speed limit.
            v.y = (kDroneHeight - at.y) / dt;
            d->setVelocity(v);
        }
        // Comes last so that this step already uses the velocities set above.
        scene_->physics().step();
    }

    // A drone's look at the player.
    bool droneSeesPlayer(size_t i) {
        Vec3 from = drones_[i]->object().position();
        Vec3 to = player_->object().position();
        auto hit = scene_->physics().raycast(from, to - from);
        return hit && hit->object == &player_->object();
    }

private:
    void build(Scene& s) {
        SceneObject& ground = s.createObject("ground");
        ground.setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        // A fixed seed gives the same building sizes from run to run, so timings compare like with
        // like.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> half(1.5f, 4), tall(1.5f, 10);
        // Grid cells nearest the centre first, keeping clear of the ring.
        std::vector<Vec3> cells;
        // 41 by 41 cells make 1681 before the ring is cleared, far more than the 150 indexed
        // below.
        for (int i = -20; i <= 20; ++i)
            for (int j = -20; j <= 20; ++j) {
                Vec3 c{i * 10.0f, 0, j * 10.0f};
                // Cell (10, 10) is 14.1 from the centre, 5.9 from the ring, and is dropped; (20,
                // 20) is 28.3 out, 8.3 from it, and stays.
                if (std::fabs(c.length() - kRing) >= 7.5f) cells.push_back(c);
            }
        // Stable, so cells at equal distance keep the order of the loops above.
        std::stable_sort(cells.begin(), cells.end(),
                         [](Vec3 a, Vec3 b) { return a.sqrLength() < b.sqrLength(); });
        for (int i = 0; i < 150; ++i) {
            // h holds half sizes: the box is h * 2, and a centre at h.y stands it on the ground,
            // whose top is y = 0. Braces evaluate left to right, which fixes the order of the
            // draws.
            Vec3 h{half(rng), tall(rng), half(rng)};
            SceneObject& b = s.createObject("building" + std::to_string(i));
            b.setPosition(cells[i] + Vec3{0, h.y, 0});
            b.addComponent<BoxCollider>().setSize(h * 2);
        }
        for (int i = 0; i < 6; ++i) {
            // The 0.5 radian offset keeps the player's start, at angle 0, outside the boxes. They
            // reach from y 0.5 to 3, below the drones' spheres, which end at 3.4.
            float a = i * 2 * kPi / 6 + 0.5f;
            SceneObject& t = s.createObject("trigger" + std::to_string(i));
            t.setPosition({kRing * std::cos(a), 1.75f, kRing * std::sin(a)});
            BoxCollider& box = t.addComponent<BoxCollider>();
            box.setSize({4, 2.5f, 4});
            box.setTrigger(true);
        }
        SceneObject& p = s.createObject("player");
        p.setPosition({kRing, 1.08f, 0});
        player_ = &p.addComponent<CharacterCapsule>();
        for (int i = 0; i < 12; ++i) {
            float a = i * 2 * kPi / 12;
            SceneObject& d = s.createObject("drone" + std::to_string(i));
            d.setPosition({kRing * std::cos(a), kDroneHeight, kRing * std::sin(a)});
            d.addComponent<SphereCollider>().setRadius(0.6f);
            Rigidbody& rb = d.addComponent<Rigidbody>();
            // fixedStep sets the full velocity, height included, so gravity would only work
            // against it.
            rb.setUseGravity(false);
            rb.setFreezeRotation(true);
            drones_.push_back(&rb);
        }
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    Scene* scene_ = nullptr;
    CharacterCapsule* player_ = nullptr;
    std::vector<Rigidbody*> drones_;
    // Radians; 0 matches the place where build() puts the player.
    float angle_ = 0;
    float fall_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Yard yard;
    // Past the start: the player on the ground, the drones closing in.
    for (int i = 0; i < 100; ++i) yard.fixedStep();
    for (auto _ : state) yard.fixedStep();
}
BENCHMARK(BM_PhysicsStep);

// No step runs inside the loop, so positions stay frozen and the rays of the 12 drones are timed
// in turn.
void BM_Raycast(benchmark::State& state) {
    Yard yard;
    for (int i = 0; i < 100; ++i) yard.fixedStep();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(yard.droneSeesPlayer(i++ % 12));
}
BENCHMARK(BM_Raycast);

}  // namespace
