#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb::test {
namespace {

constexpr float kWolfRadius = 0.5f;
constexpr float kWolfReach = 4.0f;  // the top of a jumping wolf; a no-fly volume starts above it
constexpr int kHazardLayer = 13;

struct Box {
    Vec3 min, max;
    bool coversGround(float x, float z, float margin) const {
        return x >= min.x - margin && x <= max.x + margin && z >= min.z - margin && z <= max.z + margin;
    }
};

Box worldBox(const BoxCollider& c) {
    const SceneObject& o = c.object();
    Box b{Vec3(INFINITY, INFINITY, INFINITY), Vec3(-INFINITY, -INFINITY, -INFINITY)};
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner =
            c.center() + Vec3((k & 1 ? 0.5f : -0.5f) * c.size().x, (k & 2 ? 0.5f : -0.5f) * c.size().y,
                              (k & 4 ? 0.5f : -0.5f) * c.size().z);
        const Vec3 w = o.transformPoint(corner);
        b.min = Vec3(std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z));
        b.max = Vec3(std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z));
    }
    return b;
}

// What the wolf meets in the running scene: buildings, water and the helicopter's no-fly volumes.
// Wrong kinds of volume and buildings outside the level being played are reported as they are found.
struct Obstacles {
    std::vector<Box> buildings, water;
    std::vector<std::string> problems;

    Obstacles(Scene& scene, const SceneObject& levelRoot) {
        for (SceneObject* root : scene.roots()) {
            std::vector<BoxCollider*> boxes;
            root->getComponentsInChildren(boxes);
            for (BoxCollider* c : boxes) {
                const SceneObject& o = c->object();
                const Box b = worldBox(*c);
                if (!c->isTrigger() && o.hasTag("Buildings")) {
                    if (!o.isDescendantOf(levelRoot))
                        problems.push_back(o.path() + " stands outside the level");
                    buildings.push_back(b);
                } else if (c->isTrigger() && o.layer() == kHazardLayer) {
                    if (b.min.y >= kWolfReach) continue;  // overhead, for the helicopter only
                    if (b.max.y > kWolfReach)
                        problems.push_back(o.path() +
                                           " reaches from the street into the sky: the wolf would touch it");
                    water.push_back(b);
                }
            }
        }
    }
};

// A one-metre grid over the level; a cell is shut when the wolf standing there would touch a
// building or step into water, or come closer to one than `clearance` beyond its radius.
class WalkGrid {
public:
    static constexpr size_t kUnseen = SIZE_MAX;

    WalkGrid(const Obstacles& o, const std::vector<Vec3>& points, float clearance = 0) {
        float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
        for (const Vec3& p : points)
            x0 = std::min(x0, p.x), z0 = std::min(z0, p.z), x1 = std::max(x1, p.x), z1 = std::max(z1, p.z);
        x0_ = std::floor(x0) - 60, z0_ = std::floor(z0) - 60;
        nx_ = int(x1 - x0_) + 61, nz_ = int(z1 - z0_) + 61;
        shut_.assign(size_t(nx_) * size_t(nz_), false);
        for (int i = 0; i < nx_; ++i)
            for (int j = 0; j < nz_; ++j) {
                const float x = x0_ + float(i), z = z0_ + float(j);
                auto touches = [&](const Box& b) { return b.coversGround(x, z, kWolfRadius + clearance); };
                shut_[index(i, j)] = std::any_of(o.buildings.begin(), o.buildings.end(), touches) ||
                                     std::any_of(o.water.begin(), o.water.end(), touches);
            }
    }
    bool open(Vec3 p) const {
        const auto [i, j] = cellOf(p);
        return i >= 0 && j >= 0 && i < nx_ && j < nz_ && !shut_[index(i, j)];
    }
    // For every cell, the cell it was first reached from, walking out of p; kUnseen where the wolf
    // cannot get. p's own cell names itself.
    std::vector<size_t> reach(Vec3 p) const {
        std::vector<size_t> from(shut_.size(), kUnseen);
        if (!open(p)) return from;
        std::deque<std::pair<int, int>> todo{cellOf(p)};
        from[index(todo.front().first, todo.front().second)] = index(todo.front().first, todo.front().second);
        while (!todo.empty()) {
            auto [i, j] = todo.front();
            todo.pop_front();
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= nx_ || nj >= nz_ || shut_[index(ni, nj)] ||
                    from[index(ni, nj)] != kUnseen)
                    continue;
                from[index(ni, nj)] = index(i, j);
                todo.push_back({ni, nj});
            }
        }
        return from;
    }
    bool reached(const std::vector<size_t>& from, Vec3 p) const {
        return open(p) && from[index(cellOf(p).first, cellOf(p).second)] != kUnseen;
    }
    // The cell centres from reach()'s start to p, both ends included; empty when p was not reached.
    std::vector<Vec3> path(const std::vector<size_t>& from, Vec3 p) const {
        std::vector<Vec3> out;
        if (!reached(from, p)) return out;
        for (size_t at = index(cellOf(p).first, cellOf(p).second);; at = from[at]) {
            out.push_back({x0_ + float(at / size_t(nz_)), 0, z0_ + float(at % size_t(nz_))});
            if (from[at] == at) break;
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

private:
    size_t index(int i, int j) const { return size_t(i) * size_t(nz_) + size_t(j); }
    std::pair<int, int> cellOf(Vec3 p) const {
        return {int(std::lround(p.x - x0_)), int(std::lround(p.z - z0_))};
    }
    float x0_, z0_;
    int nx_, nz_;
    std::vector<bool> shut_;
};

// The level's objectives in mission order: its portal openings, then its completion point.
std::vector<const SceneObject*> goalsOf(const LevelManager::LevelGroup& group) {
    std::vector<const SceneObject*> goals(group.portals.begin(), group.portals.begin() + group.portalCount);
    goals.push_back(group.completeObject);
    return goals;
}

std::vector<Vec3> pointsOf(const LevelManager::LevelGroup& group) {
    std::vector<Vec3> points{group.wolfSpawnPoint->position()};
    for (const SceneObject* g : goalsOf(group)) points.push_back(g->position());
    return points;
}

// Everything that stops the wolf walking the level's mission, one line each.
std::vector<std::string> walkProblems(GameplayRun& run, int index) {
    LevelManager& lm = run.levelManager();
    auto group = lm.levelGroup(index);
    const SceneObject& root = *lm.gameLevels.at(size_t(index));
    Obstacles obstacles(run.scene(), root);
    std::vector<std::string> problems = obstacles.problems;

    const std::vector<const SceneObject*> goals = goalsOf(*group);
    const WalkGrid grid(obstacles, pointsOf(*group));

    const auto seen = grid.reach(group->wolfSpawnPoint->position());
    if (!grid.open(group->wolfSpawnPoint->position())) problems.push_back("the wolf spawns on shut ground");
    for (const SceneObject* g : goals) {
        if (!grid.open(g->position()))
            problems.push_back(g->name() + " stands in a building or in water");
        else if (!grid.reached(seen, g->position()))
            problems.push_back(g->name() + " cannot be reached on foot");
    }
    for (const SceneObject* p : *group->enemySpawnPoints) {
        const Vec3 at = p->position();
        for (const Box& b : obstacles.buildings)
            if (b.coversGround(at.x, at.z, 0) && at.y >= b.min.y && at.y <= b.max.y)
                problems.push_back(p->path() + " is inside a building");
    }
    return problems;
}

class LevelLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelLayoutTest, TheWolfWalksFromItsSpawnToEveryObjective) {
    const int index = GetParam();
    GameplayRun run(index);
    run.run(1);
    ASSERT_TRUE(run.levelManager().gameLevels.at(size_t(index))->activeInHierarchy());
    for (const std::string& p : walkProblems(run, index))
        ADD_FAILURE() << "level index " << index << ": " << p;
}

// The wolf's own capsule, moved a metre at a time along the grid's route from objective to objective,
// goes where the grid says it can: no collider the grid does not know of stands in the way.
TEST_P(LevelLayoutTest, TheWolfsCapsuleFollowsTheRouteThroughTheStreets) {
    const int index = GetParam();
    GameplayRun run(index);
    run.run(1);
    LevelManager& lm = run.levelManager();
    auto group = lm.levelGroup(index);
    const Obstacles obstacles(run.scene(), *lm.gameLevels.at(size_t(index)));
    const WalkGrid grid(obstacles, pointsOf(*group), 0.5f);  // room beside every wall, so nothing scrapes
    CharacterCapsule* capsule = lm.wolf->getComponent<CharacterCapsule>();
    ASSERT_NE(capsule, nullptr);

    Vec3 from = group->wolfSpawnPoint->position();
    for (const SceneObject* goal : goalsOf(*group)) {
        const std::vector<Vec3> route = grid.path(grid.reach(from), goal->position());
        ASSERT_FALSE(route.empty()) << goal->name() << " is out of reach";
        lm.wolf->setPosition(route.front());
        for (size_t k = 1; k < route.size(); ++k) {
            const Vec3 at = lm.wolf->position();
            capsule->move({route[k].x - at.x, 0, route[k].z - at.z});
            const Vec3 now = lm.wolf->position();
            ASSERT_LT(std::hypot(now.x - route[k].x, now.z - route[k].z), 0.05f)
                << "on the way to " << goal->name() << " the wolf stopped at " << now.x << ", " << now.z;
        }
        from = goal->position();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelLayoutTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Index" + std::to_string(info.param); });

// The check itself: walls around the spawn point, or a building over a portal opening, are caught.
TEST(LevelLayoutCheck, ReportsABoxedInSpawnAndACoveredPortal) {
    GameplayRun run(0);
    run.run(1);
    LevelManager& lm = run.levelManager();
    SceneObject& level = *lm.gameLevels[0];
    auto wall = [&](const char* name, Vec3 at, Vec3 size) {
        SceneObject& o = run.scene().newObject(name, &level);
        o.setTag("Buildings");
        o.setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
    };
    const Vec3 s = lm.levelGroup(0)->wolfSpawnPoint->position();
    wall("testWallN", s + Vec3(0, 2, 4), {10, 4, 1});
    wall("testWallS", s + Vec3(0, 2, -4), {10, 4, 1});
    wall("testWallE", s + Vec3(4, 2, 0), {1, 4, 10});
    wall("testWallW", s + Vec3(-4, 2, 0), {1, 4, 10});
    wall("testBlock", lm.levelGroup(0)->portals[0]->position() + Vec3(0, 5, 0), {8, 10, 8});

    const auto problems = walkProblems(run, 0);
    auto said = [&](const std::string& text) {
        return std::find(problems.begin(), problems.end(), text) != problems.end();
    };
    EXPECT_TRUE(said("level1CompleteSpwaner cannot be reached on foot"));
    EXPECT_TRUE(said("level1EnmiesOpenPortal stands in a building or in water"));
}

}  // namespace
}  // namespace qb::test
