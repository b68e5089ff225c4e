#include <gtest/gtest.h>

#include "platform/graphics/Animator.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "weapons/SleeveDispencerScript.h"
#include "weapons/WeaponTestScene.h"

namespace rl::test::weapons {
namespace {

TEST(CopterTilt, AimTargetsFollowTheScreenAndASlowSweepBanksTowardsTheTurn) {
    WeaponScene s;
    CopterScript& c = *s.copter;
    const float w = WeaponScene::screenWidth, h = WeaponScene::screenHeight;
    c.rotateCopterToShootPoint(Vector3(w / 2, h / 3, 0));
    EXPECT_FLOAT_EQ(c.targetCopterAngleY, 0);
    EXPECT_FLOAT_EQ(c.targetCopterAngleZ, 10);
    EXPECT_FLOAT_EQ(c.targetCopterAngleX, 0);

    struct Step {
        float yawChange;  // degrees of target yaw between calls
        float bank;
    };
    const Step steps[] = {{1, 10}, {0, 0}, {-1, -10}, {5, -10}, {0.2f, 0}, {2.5f, 10}};
    float yaw = 0;
    for (const Step& st : steps) {
        yaw += st.yawChange;
        c.rotateCopterToShootPoint(Vector3(w / 2 + yaw * w / 50, h / 3, 0));
        EXPECT_NEAR(c.targetCopterAngleY, yaw, 1e-3f);
        EXPECT_FLOAT_EQ(c.targetCopterAngleX, st.bank) << "after a change of " << st.yawChange;
    }
    c.rotateCopterToShootPoint(Vector3(w, 0, 0));
    EXPECT_FLOAT_EQ(c.targetCopterAngleY, 25);
}

class CountedEnemy : public StageActor {
public:
    bool alive = true;
    bool objectiveAlive() const override { return alive; }
};

TEST(CopterEnemyFire, TheEffectIsHeldBackLongerAsTheStagesEnemiesThinOut) {
    struct Case {
        int enemies, killed;
        float minDelay, maxDelay;
    };
    const Case cases[] = {{1, 0, 0.4f, 8}, {3, 1, 0.3f, 6}, {4, 0, 0.25f, 5}, {6, 0, 0.2f, 4}, {2, 2, 0.3f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies, " + std::to_string(c.killed) + " killed");
        WeaponScene s;
        StageController* stage = s.scene.createObject("Stage")->addComponent<StageController>();
        stage->setEnabled(false);
        for (int i = 0; i < c.enemies; ++i) {
            auto* e = s.scene.createObject("Enemy")->addComponent<CountedEnemy>();
            e->alive = i >= c.killed;
            stage->redManEnemies.emplace_back(e);
        }
        s.level->currentStageController = stage;
        stage->stageState = StageState::Active;
        float lo = 1e9f, hi = -1;
        for (int i = 0; i < 200; ++i) {
            s.copter->muzzleDelay = 0;
            s.copter->playRandomMuzzle();
            lo = std::min(lo, s.copter->muzzleDelay);
            hi = std::max(hi, s.copter->muzzleDelay);
        }
        EXPECT_GE(lo, c.minDelay - 1e-5f);
        EXPECT_LE(hi, c.maxDelay + 1e-5f);
        EXPECT_LT(lo, c.minDelay + 0.2f * (c.maxDelay - c.minDelay));  // the range is really used
        EXPECT_GT(hi, c.maxDelay - 0.2f * (c.maxDelay - c.minDelay));

        s.copter->muzzleDelay = 0;
        stage->stageState = StageState::Airstrike;
        s.copter->playRandomMuzzle();
        EXPECT_EQ(s.copter->muzzleDelay, 0) << "no enemy-fire effect during an airstrike";
    }
}

TEST(CopterEnemyFire, TheDelayRunsDownOnlyWhileACommonLevelsStageIsInPlay) {
    struct Case {
        LevelType type;
        StageState state;
        bool runsDown;
    };
    const Case cases[] = {{LevelType::Common, StageState::Active, true},
                          {LevelType::Common, StageState::EndLoop, true},
                          {LevelType::Common, StageState::Idle, false},
                          {LevelType::BackView, StageState::Active, false}};
    for (const Case& c : cases) {
        WeaponScene s;
        StageController* stage = s.scene.createObject("Stage")->addComponent<StageController>();
        stage->setEnabled(false);
        s.level->currentStageController = stage;
        s.level->levelType = c.type;
        stage->stageState = c.state;
        s.copter->muzzleDelay = 2;
        s.frames(30);
        if (c.runsDown) {
            EXPECT_NEAR(s.copter->muzzleDelay, 1.5f, 1e-3f);
        } else {
            EXPECT_EQ(s.copter->muzzleDelay, 2);
        }
    }
}

TEST(CopterArming, ArmingASlotShowsOnlyItsWeaponWithTheTablesIntervalAndDamage) {
    WeaponScene s;
    WeaponController* gatling = s.makeWeapon(WeaponType::Gatling, 2);
    WeaponController* cannon = s.makeWeapon(WeaponType::Cannon, 2);
    ASSERT_TRUE(gatling && cannon);
    gatling->deactivateWeapon();
    cannon->deactivateWeapon();
    s.copter->weapons = {gatling, cannon};
    s.player->weaponLevels[1].speedLevel = 2;
    s.player->weaponLevels[1].damageLevel = 1;

    s.copter->activateWeapon(1, 0);
    EXPECT_EQ(s.copter->currentWeapon.get(), cannon);
    EXPECT_FALSE(gatling->gameObject()->activeSelf());
    EXPECT_TRUE(cannon->gameObject()->activeSelf());
    EXPECT_TRUE(cannon->isWeaponActive);
    EXPECT_EQ(cannon->parentCopterScript.get(), s.copter);
    EXPECT_EQ(cannon->weaponDelay, s.game->nomenklatura->returnSpeedValueForWeaponLevel(WeaponType::Cannon, 2));
    EXPECT_EQ(cannon->bulletDamage, s.game->nomenklatura->returnDamageValueForWeaponLevel(WeaponType::Cannon, 1));
    EXPECT_GT(cannon->weaponDelay, 0);

    s.copter->activateWeapon(0, 1);
    EXPECT_FALSE(cannon->gameObject()->activeSelf());
    EXPECT_TRUE(gatling->gameObject()->activeSelf());
    EXPECT_EQ(gatling->weaponLevel, 1);

    // A slot from a damaged record is refused and the armed weapon stays.
    for (int bad : {-1, 2}) {
        s.copter->activateWeapon(bad, 0);
        EXPECT_EQ(s.copter->currentWeapon.get(), gatling);
        EXPECT_TRUE(gatling->gameObject()->activeSelf());
    }
    EXPECT_EQ(s.logCount("no weapon slot"), 2);
}

TEST(CopterArming, PropellerAnimatorsStartAndStop) {
    WeaponScene s;
    GameObject* main = s.scene.createObject("Main", &s.copter->transform());
    GameObject* rear = s.scene.createObject("Rear", &s.copter->transform());
    Animator* a = main->addComponent<Animator>();
    Animator* b = rear->addComponent<Animator>();
    s.copter->mainPropellers = {main};
    s.copter->rearPropeller = rear;
    s.copter->setPropellers(false, 0.6f);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_FLOAT_EQ(a->speed, 0.6f);
    s.copter->activateCopter();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
}

TEST(ShellCasings, ReleasesUseARingOfThirtyUnderTheCopterAndHideAfterTheirLifetime) {
    WeaponScene s;
    TemplateLoader loader;
    LoadResult r = loader.instantiateFromJson(
        s.scene, *Json::parse(R"({"name": "Dispenser", "components": [{"type": "SleeveDispencerScript",
            "sleevePrefab": "sleeve", "sleeveDX": [1, 2], "sleeveDY": [3, 4]}]})"),
        "tests/weapons", &s.copter->transform());
    ASSERT_TRUE(r.ok());
    auto* dispenser = r.root->getComponent<SleeveDispencerScript>();
    dispenser->copterScript = s.copter;
    ASSERT_EQ(dispenser->sleevesPool.size(), 30u);
    for (const auto& sl : dispenser->sleevesPool) {
        ASSERT_TRUE(sl);
        EXPECT_FALSE(sl->gameObject()->activeSelf());
    }
    for (int i = 0; i < 30; ++i)
        dispenser->releaseSleeve(false);
    SleeveScript* first = dispenser->sleevesPool[0].get();
    EXPECT_EQ(first->transform().parent(), &s.copter->transform());
    EXPECT_GE(first->dx, 1);
    EXPECT_LE(first->dx, 2);
    EXPECT_EQ(first->id, 1000);
    EXPECT_EQ(dispenser->sleevesPool[29]->id, 1029);

    s.frames(60);
    const float firstDeact = first->deactTimer;
    dispenser->releaseSleeve(true);  // the 31st reuses the first, still flying
    EXPECT_GT(first->deactTimer, firstDeact);
    EXPECT_FLOAT_EQ(first->deactTimer, 3);
    EXPECT_LT(dispenser->sleevesPool[1]->deactTimer, 3);

    s.frames(3 * 60 + 5);
    for (const auto& sl : dispenser->sleevesPool)
        EXPECT_FALSE(sl->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rl::test::weapons
