// The shared health pool in the real Gameplay scene (armour 2, health 100): the damage rule, the
// bars, death with and without a rewarded video, and the revive.
#include <gtest/gtest.h>

#include <vector>

#include "../GameplayRun.h"
#include "game/player/PlayerHealth.h"
#include "game/player/WolfCharacter.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/animal/AnimalInput.h"
#include "platform/services/Ads.h"

namespace qb {
namespace {

using test::GameplayRun;

PlayerHealth& health(GameplayRun& run) {
    return *run.levelManager().playerHealth;
}

struct HitCase {
    const char* what;
    std::vector<float> hits;
    float health, armor, healthFill, armorFill;
};

// While armour is left each hit is halved; the armour's half beyond what is left is lost.
const HitCase kHits[] = {
    {"first hit splits with the armour", {10}, 95, 0, 0.95f, 0},
    {"armour gone, the next hit is whole", {10, 10}, 85, 0, 0.85f, 0},
    {"a hit smaller than the armour", {2}, 99, 1, 0.99f, 0.5f},
    {"negative damage never heals", {-30}, 100, 2, 1, 1},
    {"no damage at all", {0}, 100, 2, 1, 1},
};

TEST(PlayerHealth, HitsFollowTheArmourRuleAndFillTheBars) {
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.what);
        GameplayRun run(0);
        run.run(2);
        PlayerHealth& h = health(run);
        ASSERT_EQ(h.totalHealth, 100);
        ASSERT_EQ(h.totalArmor, 2);
        float left = 0;
        for (float hit : c.hits) left = h.TakeDamage(hit);
        EXPECT_FLOAT_EQ(left, c.health);
        EXPECT_FLOAT_EQ(h.healthAmount, c.health);
        EXPECT_FLOAT_EQ(h.armorAmount, c.armor);
        EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), c.healthFill);
        EXPECT_FLOAT_EQ(h.armorBar->fillAmount(), c.armorFill);
        EXPECT_FALSE(h.isdead);
    }
}

// Without a video to offer the level fails at once, exactly once, and later hits change nothing.
TEST(PlayerHealth, DeathWithoutAVideoFailsTheLevelOnce) {
    GameplayRun run(0);
    run.run(2);
    PlayerHealth& h = health(run);
    EXPECT_EQ(h.TakeDamage(500), 0);
    EXPECT_TRUE(h.isdead);
    EXPECT_EQ(h.healthBar->fillAmount(), 0);
    EXPECT_EQ(h.TakeDamage(500), 0);  // the same frame
    run.run(10);
    EXPECT_EQ(h.TakeDamage(500), 0);
    EXPECT_EQ(run.traced({{"ev", "design"}, {"value", "Gameplay Level 01 Failed Screen"}}).size(), 1u);
    EXPECT_TRUE(run.traced({{"ev", "ui_state"}, {"value", "reward"}}).empty());
}

TEST(PlayerHealth, ResetRestoresFullBarsAndTheNextHitCountsAgain) {
    GameplayRun run(0, [](Engine& e) { e.ads().initialize(true); });
    run.run(2);
    PlayerHealth& h = health(run);
    h.TakeDamage(500);
    ASSERT_TRUE(h.isdead);
    h.reset();
    EXPECT_FALSE(h.isdead);
    EXPECT_EQ(h.healthAmount, 100);
    EXPECT_EQ(h.armorAmount, 2);
    EXPECT_EQ(h.healthBar->fillAmount(), 1);
    EXPECT_EQ(h.armorBar->fillAmount(), 1);
    EXPECT_FLOAT_EQ(h.TakeDamage(10), 95);
}

// A drone's shot kills the wolf through its character; whatever turned the character and its input
// off meanwhile, the revive brings both back, alive with full life and taking hits again.
TEST(PlayerHealth, ResetBringsTheWolfsCharacterBack) {
    GameplayRun run(0, [](Engine& e) { e.ads().initialize(true); });
    run.run(2);
    PlayerHealth& h = health(run);
    SceneObject& wolf = *run.levelManager().wolf;
    auto& character = *wolf.getComponent<WolfCharacter>();
    auto& input = *wolf.getComponent<AnimalInput>();
    static_cast<DamageTaker&>(character).ApplyDamage(500, {0, 0, 1}, {0, 5, -10});
    ASSERT_TRUE(h.isdead);
    ASSERT_TRUE(character.death);
    EXPECT_EQ(character.life, 0);
    EXPECT_FALSE(input.enabled());
    character.setEnabled(false);
    h.reset();
    EXPECT_EQ(character.life, 100);
    EXPECT_FALSE(character.death);
    EXPECT_TRUE(character.enabled());
    EXPECT_TRUE(input.enabled());
    run.run(1);
    static_cast<DamageTaker&>(character).ApplyDamage(12, {0, 0, 1}, {0, 5, -10});
    EXPECT_EQ(character.life, 95);  // 12 less the defense of 2, half to the armour
    EXPECT_EQ(h.healthAmount, 95);
}

}  // namespace
}  // namespace qb
