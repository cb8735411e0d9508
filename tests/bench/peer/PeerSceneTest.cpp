/*
 * Tests the benchmark scene at two levels: the function that picks building cells on its own, and
 * the whole level run in an engine over a throwaway data folder. The fixture reads the scene
 * document, changes one PeerSetup field in memory and loads the result, so each test picks its own
 * counts. Time advances only through run, in steps of a sixtieth of a second, and the tests then
 * compare positions, counters and texts with values worked out from the level.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "peer/PeerDrone.h"
#include "peer/PeerHealth.h"
#include "peer/PeerHud.h"
#include "peer/PeerSetup.h"
#include "peer/PeerTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

TEST(PeerSetupCells, NearestFirstTiesByXThenZAndClearOfTheRing) {
    // Distance 0, then 10 (four cells, x first), 14.1 and 20 and 22.4 are on the road, then 28.3 and 30.
    const std::vector<Vec2> want = {{0, 0},    {-10, 0}, {0, -10}, {0, 10},  {10, 0}, {-20, -20}, {-20, 20},
                                    {20, -20}, {20, 20}, {-30, 0}, {0, -30}, {0, 30}, {30, 0}};
    // The second argument is the ring's radius. A cell such as (10, 10) is 14.1 from the centre,
    // only 5.9 from the ring, and is left out; (20, 20) at 28.3 is 8.3 away and stays. The y of
    // each cell is the world's z.
    std::vector<Vec2> got = PeerSetup::buildingCells(static_cast<int>(want.size()), 20);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "cell " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "cell " << i;
    }
    std::vector<Vec2> many = PeerSetup::buildingCells(600, 20);
    ASSERT_EQ(many.size(), 600u);
    for (size_t i = 1; i < many.size(); ++i) {
        EXPECT_GE(std::fabs(std::hypot(many[i].x, many[i].y) - 20), 7.5f);
        // Squared distances are compared, which gives the same order without a root. Equal
        // neighbours are allowed, since up to several cells share one distance.
        EXPECT_LE(many[i - 1].x * many[i - 1].x + many[i - 1].y * many[i - 1].y,
                  many[i].x * many[i].x + many[i].y * many[i].y);
    }
}

class PeerSceneRun : public ::testing::Test {
protected:
    // The temporary folder already exists here: dir_ has its own initializer, which runs before
    // this body.
    PeerSceneRun() {
        registerAllTypes();
        registerPeerTypes();
        EngineOptions o;
        o.assetsDir = QB_PEER_ASSETS;
        o.dataDir = dir_ / "data";
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
    }
    void load(int drones = 12) { engine_->scenes().loadNow(sized("drones", drones)); }
    // The scene with one field of its PeerSetup changed.
    SceneDoc sized(const char* field, int value) {
        // The document is read anew on each call, so a change made for one load does not carry
        // over to the next.
        SceneDoc doc = engine_->scenes().loader().read("PeerScene");
        for (auto& obj : doc.root["objects"])
            for (auto& c : obj["components"])
                if (c["type"] == "PeerSetup") c[field] = value;
        return doc;
    }
    ~PeerSceneRun() override {
        // The engine goes first because its data folder lies inside the folder being removed. The
        // error code keeps a failed removal from throwing out of the destructor.
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static fs::path makeDir() {
        std::string d = (fs::temp_directory_path() / "qb-peer-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable string.
        // Without a folder no test can run, hence the abort.
        if (!mkdtemp(d.data())) std::abort();
        return d;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(1.0f / 60.0f);
    }
    // Looked up on each call, because a load replaces the scene.
    Scene& scene() { return *engine_->scene(); }

    fs::path dir_ = makeDir();
    std::unique_ptr<Engine> engine_;
};

TEST_F(PeerSceneRun, HundredSecondsOfTheLevel) {
    load();
    SceneObject* player = scene().find("Player");
    ASSERT_NE(player, nullptr);
    // Buildings are numbered from 0, so 150 of them end at Building149.
    EXPECT_EQ(scene().findAllNamed("Building149").size(), 1u);
    EXPECT_TRUE(scene().findAllNamed("Building150").empty());
    std::vector<PeerDrone*> drones = scene().findObjectsOfType<PeerDrone>();
    ASSERT_EQ(drones.size(), 12u);

    // 6000 frames at 60 a second are 100 seconds, or 01:40 on the clock. Summing the frame times
    // may fall just short of that, so 01:39 passes as well.
    run(6000);

    // Four laps of the ring past six triggers.
    auto* hud = scene().findObjectOfType<PeerHud>();
    ASSERT_NE(hud, nullptr);
    // 4 x 6 = 24, give or take one for a trigger being crossed as the run ends.
    EXPECT_NEAR(hud->entries(), 24, 1);
    EXPECT_NEAR(hud->exits(), 24, 1);
    ASSERT_NE(hud->triggerText, nullptr);
    // rfind from position 0 asks whether the text starts with the word; which trigger came last
    // does not matter.
    EXPECT_EQ(hud->triggerText->text().rfind("trigger ", 0), 0u) << hud->triggerText->text();
    ASSERT_NE(hud->clockText, nullptr);
    const std::string& clock = hud->clockText->text();
    EXPECT_TRUE(clock == "01:39" || clock == "01:40") << clock;
    ASSERT_NE(hud->infoText, nullptr);
    EXPECT_EQ(hud->infoText->text(), "buildings 150  drones 12");

    // Still on the ring, on the ground.
    Vec3 p = player->position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 20, 0.5f);
    EXPECT_NEAR(p.y, 1.0f, 0.1f);

    // The swarm trails the player: none closer than 8, the ones in front at 8, the rest queued behind
    // them, all at the height they hold.
    int hits = 0;
    // Starts far above the 14 allowed below, so the first drone replaces it.
    float nearest = 100;
    for (PeerDrone* d : drones) {
        Vec3 o = d->object().position();
        float flat = std::hypot(o.x - p.x, o.z - p.z);
        EXPECT_NEAR(o.y, 4, 0.05f) << d->object().name();
        EXPECT_GE(flat, 8 - 0.01f) << d->object().name();
        EXPECT_LT(flat, 14) << d->object().name();
        nearest = std::min(nearest, flat);
        // Every drone fires equally often whatever its place in the queue: 66 shots in 100
        // seconds, about one each 1.5 seconds.
        EXPECT_EQ(d->shots(), 66) << d->object().name();
        hits += d->hits();
    }
    EXPECT_NEAR(nearest, 8, 0.01f);
    // At least one hit is required, or the comparison with the damage below could pass as 0 equals
    // 0. Each hit costs one point of damage.
    EXPECT_GT(hits, 0);
    auto* health = scene().findObjectOfType<PeerHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->damageTaken(), hits);
}

TEST_F(PeerSceneRun, ALoneDroneHoldsItsDistanceOnceItHasCaughtUp) {
    load(1);
    SceneObject* player = scene().find("Player");
    ASSERT_NE(player, nullptr);
    auto* drone = scene().findObjectOfType<PeerDrone>();
    ASSERT_NE(drone, nullptr);
    int caughtUp = -1;
    for (int frame = 0; frame < 6000; ++frame) {
        run(1);
        Vec3 o = drone->object().position(), p = player->position();
        float flat = std::hypot(o.x - p.x, o.z - p.z);
        ASSERT_NEAR(o.y, 4, 0.01f) << "frame " << frame;
        // Never nearer than 8: each step stops at the gap, never past it.
        ASSERT_GE(flat, 8 - 0.01f) << "frame " << frame;
        // Records the first frame within 0.01 of the gap. From that same frame on the drone must
        // stay within 0.05 of it, though the player keeps moving.
        if (caughtUp < 0 && flat < 8 + 0.01f) caughtUp = frame;
        if (caughtUp >= 0) {
            ASSERT_NEAR(flat, 8, 0.05f) << "frame " << frame;
        }
    }
    EXPECT_GE(caughtUp, 0);
    // 3000 frames are 50 seconds, half of the run.
    EXPECT_LT(caughtUp, 3000);
}

TEST_F(PeerSceneRun, CountsOutsideTheirLimitsStopTheLoadNamingTheField) {
    struct Case {
        const char* field;
        int value;
        int max;
    };
    // Each field is tried just past its limit. The two thousand million still fits an int, so it
    // reaches the range check as itself, and must be refused before anything of that size is
    // built.
    for (const Case& c :
         {Case{"buildings", 10001, 10000}, Case{"buildings", 2000000000, 10000}, Case{"buildings", -1, 10000},
          Case{"drones", 1001, 1000}, Case{"drones", 2000000000, 1000}, Case{"triggers", 1001, 1000}}) {
        const std::string want = std::string("PeerScene: object \"PeerSetup\", field \"PeerSetup.") +
                                 c.field + "\": expected an integer 0 to " + std::to_string(c.max) +
                                 ", not " + std::to_string(c.value);
        try {
            engine_->scenes().loadNow(sized(c.field, c.value));
            ADD_FAILURE() << c.field << " = " << c.value << " loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.what(), want);
        }
        // Building0 would be the first one built, so its absence shows that the refused load left
        // no part of a level behind.
        EXPECT_TRUE(scene().findAllNamed("Building0").empty()) << c.field << " = " << c.value;
    }
    // At the limits the level is built.
    engine_->scenes().loadNow(sized("buildings", 10000));
    EXPECT_EQ(scene().findAllNamed("Building9999").size(), 1u);
    // The document is fresh, so the building count is back at the scene's own value here.
    engine_->scenes().loadNow(sized("drones", 1000));
    EXPECT_EQ(scene().findObjectsOfType<PeerDrone>().size(), 1000u);
}

}  // namespace
}  // namespace qb
