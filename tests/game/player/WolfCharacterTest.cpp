// The wolf character's hits in the real Gameplay scene (armour 2, health 100): what reaches the shared
// pool after the defense, and which hits are ignored.
#include <gtest/gtest.h>

#include <vector>

#include "../GameplayRun.h"
#include "game/player/PlayerHealth.h"
#include "game/player/WolfCharacter.h"

namespace qb {
namespace {

using test::GameplayRun;

// Records the amount each accepted hit raises, which is the amount handed to the pool.
class RecordingWolf : public WolfCharacter {
public:
    // One entry per accepted hit, in order, so an empty list means the hit was dropped before it
    // was raised.
    std::vector<float> raised;

protected:
    void OnGetDamaged(float amount) override { raised.push_back(amount); }
};

// One hit on a fresh wolf, with the amount it should raise and what should be left in the pool.
struct HitCase {
    const char* what;
    int hit;
    float defense;
    std::vector<float> raised;
    float health, armor;
};

// The defense comes off first, with 0 as the floor, and the pool's armour rule follows: 12 less 2
// is 10, of which 5 goes to health (95) and 5 to the armour of 2, leaving it at 0.
const HitCase kHits[] = {
    {"a hit above the defense loses the defense", 12, 2, {10}, 95, 0},
    {"a hit below the defense never heals", 1, 2, {0}, 100, 2},
    {"a hit equal to the defense does nothing", 2, 2, {0}, 100, 2},
    {"negative damage never heals", -5, 0, {0}, 100, 2},
};

TEST(WolfCharacter, HitsLessTheDefenseReachThePoolAndNeverHeal) {
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.what);
        GameplayRun run(0);
        run.run(2);
        // The recorder joins the character the scene already gave the wolf; both draw on the same
        // pool. It gets one frame to start before it is configured.
        auto& wolf = run.object("wolf").addComponent<RecordingWolf>();
        run.run(1);
        wolf.defense = c.defense;
        wolf.ApplyDamage(c.hit);
        PlayerHealth& pool = *run.levelManager().playerHealth;
        EXPECT_EQ(wolf.raised, c.raised);
        EXPECT_FLOAT_EQ(pool.healthAmount, c.health);
        EXPECT_FLOAT_EQ(pool.armorAmount, c.armor);
        EXPECT_FLOAT_EQ(wolf.life, c.health);
        // A hit reduced to 0 still counts as accepted, so it too begins the hit reaction.
        EXPECT_TRUE(wolf.isTakingDamage);
    }
}

struct IgnoredCase {
    const char* what;
    bool death, isTakingDamage, inmune;
};

// One flag per row, so each is shown to block a hit without help from the other two.
const IgnoredCase kIgnored[] = {
    {"while dead", true, false, false},
    {"during a hit reaction", false, true, false},
    {"while immune", false, false, true},
};

TEST(WolfCharacter, HitsWhileDeadHurtOrImmuneChangeNothing) {
    for (const IgnoredCase& c : kIgnored) {
        SCOPED_TRACE(c.what);
        GameplayRun run(0);
        run.run(2);
        auto& wolf = run.object("wolf").addComponent<RecordingWolf>();
        run.run(1);
        wolf.death = c.death;
        wolf.isTakingDamage = c.isTakingDamage;
        wolf.inmune = c.inmune;
        // Taken just before the hit, so the check is for no change rather than for a fixed number.
        const float life = wolf.life;
        wolf.ApplyDamage(50);
        PlayerHealth& pool = *run.levelManager().playerHealth;
        EXPECT_TRUE(wolf.raised.empty());
        EXPECT_FLOAT_EQ(wolf.life, life);
        EXPECT_FLOAT_EQ(pool.healthAmount, 100);
        EXPECT_FLOAT_EQ(pool.armorAmount, 2);
    }
}

// The hit reaction lasts damageDelay; the next hit after it counts again.
TEST(WolfCharacter, HitReactionLastsTheDamageDelay) {
    GameplayRun run(0);
    run.run(2);
    auto& wolf = run.object("wolf").addComponent<RecordingWolf>();
    run.run(1);
    // Half a second is 30 frames. The checks fall after 29 and 31 frames, one to either side, so
    // rounding in the summed frame times cannot decide the result.
    wolf.damageDelay = 0.5f;
    wolf.ApplyDamage(12);
    run.run(29);
    EXPECT_TRUE(wolf.isTakingDamage);
    run.run(2);
    EXPECT_FALSE(wolf.isTakingDamage);
    wolf.ApplyDamage(12);
    // This character has no defense set, so both hits of 12 are raised whole.
    EXPECT_EQ(wolf.raised, (std::vector<float>{12, 12}));
}

}  // namespace
}  // namespace qb
