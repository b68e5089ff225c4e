#include <gtest/gtest.h>

#include <string>

#include "actors/ActorTestScene.h"
#include "platform/graphics/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rl::test::actors {

// A copter that counts the muzzle flashes the soldiers ask for.
class MuzzleCountingCopter : public Component {
    RL_COMPONENT(MuzzleCountingCopter, Component)
public:
    int muzzles = 0;
    void playRandomMuzzle() { ++muzzles; }
};

RL_REGISTER_COMPONENT(MuzzleCountingCopter)

void MuzzleCountingCopter::describe(TypeBuilder<MuzzleCountingCopter>& t) {
    t.method("playRandomMuzzle", &MuzzleCountingCopter::playRandomMuzzle);
}

namespace {

struct SoldierTest : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};
using SoldierDamage = SoldierTest;
using SoldierWakeUp = SoldierTest;
using SoldierShooting = SoldierTest;
using SoldierRagdoll = SoldierTest;
using AllySoldier = SoldierTest;

std::string oneStageLevel(const std::string& children, const char* levelType = "Common") {
    return levelJson(levelType, {StageLayout{}}, "", "", children);
}

}  // namespace

TEST_F(SoldierDamage, ZoneMultiplierIsTheFirstZoneHoldingThePointElseOne) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Red", {10, 0, 30})))) << s.problems;
    s.frame();
    RedManScript* red = soldier(s, "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->returnZoneScaler({10, 1.8f, 30}), 2);
    EXPECT_FLOAT_EQ(red->returnZoneScaler({10, 2.1f, 30}), 2);  // on the zone's surface
    EXPECT_FLOAT_EQ(red->returnZoneScaler({10, 2.2f, 30}), 1);
    EXPECT_FLOAT_EQ(red->returnZoneScaler({10, 0.5f, 30}), 1);
}

TEST_F(SoldierDamage, AKillingHitRagdollsTheBodyDropsTheRifleAndHardHitsThrowItHigher) {
    struct Case {
        float damage;
        float minUp, maxUp;  // hips' upward speed right after the death impulse (mass 1)
    };
    for (const Case& c : {Case{50, 0.6f * 200, 1.5f * 200}, Case{250, 4 * 0.6f * 200, 4 * 1.5f * 200}}) {
        SCOPED_TRACE(c.damage);
        LevelScene s;
        ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Red", {10, 0, 30})))) << s.problems;
        s.frame();
        RedManScript* red = soldier(s, "Red");
        ASSERT_NE(red, nullptr);
        EXPECT_FALSE(s.find("Red/Ragdoll")->activeSelf());
        EXPECT_TRUE(red->hipsRB->isKinematic);
        red->akParent = s.levelObject;

        EXPECT_TRUE(red->applyDamage(c.damage));
        EXPECT_FALSE(red->isAlive);
        EXPECT_FALSE(red->objectiveAlive());
        EXPECT_FALSE(s.find("Red/Base")->activeSelf());
        EXPECT_TRUE(s.find("Red/Ragdoll")->activeSelf());
        EXPECT_FALSE(red->hitCollider->enabled());
        EXPECT_FALSE(red->animator->enabled());
        EXPECT_FALSE(red->hipsRB->isKinematic);
        const float up = red->hipsRB->velocity().y;
        EXPECT_GE(up, c.minUp - 0.01f);
        EXPECT_LE(up, c.maxUp + 0.01f);
        // The rifle lies under the level now, falling on its own.
        ASSERT_NE(red->AKObject.get(), nullptr);
        EXPECT_EQ(red->AKObject->transform().parent(), &s.levelObject->transform());
        EXPECT_FALSE(red->AKRB->isKinematic);
        EXPECT_GE(red->AKRB->velocity().y, 1.6f * 50 - 0.01f);
    }
}

TEST_F(SoldierDamage, DamageToADeadSoldierChangesNothingAndSurvivingHitsAnswerFalse) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Red", {10, 0, 30})))) << s.problems;
    s.frame();
    RedManScript* red = soldier(s, "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->applyDamage(19));
    EXPECT_FLOAT_EQ(red->currentHP, 1);
    EXPECT_TRUE(red->applyDamage(1));  // exactly 0 kills
    EXPECT_FALSE(red->applyDamage(100));
    EXPECT_FALSE(red->applyDamage({0, 0, 0}, 100, 5));
    EXPECT_FLOAT_EQ(red->currentHP, 0);
}

TEST_F(SoldierDamage, ABlastKillsRedSoldiersAndLeavesAlliesUntouched) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Red", {10, 0, 30}) + ", " +
                                     soldierJson("Blue", {12, 0, 30}, R"(, "isAlly": true)", true))))
        << s.problems;
    s.frame();
    RedManScript* red = soldier(s, "Red");
    RedManScript* blue = soldier(s, "Blue");
    ASSERT_TRUE(red && blue);
    EXPECT_TRUE(red->applyDamage({10, 0, 25}, 30, 10));
    EXPECT_FALSE(blue->applyDamage({10, 0, 25}, 30, 10));
    EXPECT_TRUE(blue->isAlive);
    EXPECT_FLOAT_EQ(blue->currentHP, 20);
    // Thrown away from the blast, and upwards.
    EXPECT_GT(red->hipsRB->velocity().z, 0);
    EXPECT_GT(red->hipsRB->velocity().y, 0);
}

TEST_F(SoldierWakeUp, ASoldierOfALaterStageStaysFrozenUntilItsStageStarts) {
    StageLayout first, second;
    LevelScene s;
    ASSERT_TRUE(s.load(
        levelJson("Common", {first, second}, "", "",
                  soldierJson("Now", {5, 0, 40}) + ", " + soldierJson("Later", {5, 0, 60}, R"(, "stageAsset": 2)"))))
        << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* now = soldier(s, "Now");
    RedManScript* later = soldier(s, "Later");
    ASSERT_TRUE(now && later);
    EXPECT_TRUE(now->animator->enabled());
    EXPECT_TRUE(now->isShootingActivated);
    EXPECT_TRUE(now->animator->getBool("isShooting"));
    EXPECT_EQ(now->akParent.get(), s.levelObject);
    s.frames(120);
    EXPECT_FALSE(later->animator->enabled());
    EXPECT_FALSE(later->isShootingActivated);
}

TEST_F(SoldierWakeUp, ADistanceTriggeredSoldierShootsOnceTheCopterIsWithinItsDrawnDistance) {
    LevelScene s;
    ASSERT_TRUE(
        s.load(oneStageLevel(soldierJson("Red", {0, 0, 0}, R"(, "isShootingActivatedByHelicopterDistance": true)"))))
        << s.problems;
    GameObject* copter = s.scene.createObject("Copter");
    copter->transform().setPosition({0, 0, 200});
    s.level->copterObject = copter;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* red = soldier(s, "Red");
    ASSERT_NE(red, nullptr);
    const float d = red->distanceFromHelicopterToActivateShooting;
    EXPECT_GE(d, 65);
    EXPECT_LE(d, 80);
    s.frames(10);
    EXPECT_FALSE(red->isShootingActivated);
    copter->transform().setPosition({0, 0, d + 1});
    s.frames(10);
    EXPECT_FALSE(red->isShootingActivated);
    copter->transform().setPosition({0, 0, d - 1});
    s.frames(10);  // checked every 5th frame
    EXPECT_TRUE(red->isShootingActivated);
}

TEST_F(SoldierShooting, OnlyCommonLevelsFlashTheCoptersMuzzle) {
    for (const char* type : {"Common", "Boat", "BackView"}) {
        SCOPED_TRACE(type);
        StageLayout layout;
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson(type, {layout}, "", "", soldierJson("Red", {5, 0, 40})))) << s.problems;
        GameObject* copter = s.scene.createObject("Copter");
        auto* counter = copter->addComponent<MuzzleCountingCopter>();
        s.level->copterObject = copter;
        ASSERT_TRUE(s.startAndReachActive());
        s.frames(60 * 12);
        if (std::string(type) == "Common") {
            EXPECT_GE(counter->muzzles, 2);
        } else {
            EXPECT_EQ(counter->muzzles, 0);
        }
    }
}

TEST_F(SoldierShooting, ARunnerHiddenAtItsEndPointNoLongerCountsAsAlive) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(
        soldierJson("Red", {0, 0, 40},
                    R"(, "isRunningFromStart": true, "hideOnEndPointReached": true, "speed": 5, "endPoint": "@End")") +
        R"(, {"name": "End", "transform": {"position": [10, 0, 40]}})")))
        << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* red = soldier(s, "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->animator->getBool("isRunning"));
    EXPECT_TRUE(s.runUntil([&] { return !red->isAlive; }, 60 * 4));
    EXPECT_FALSE(red->objectiveAlive());
    EXPECT_FALSE(s.find("Red")->activeSelf());
}

TEST_F(SoldierRagdoll, TheRagdollFreezesAgainSixSecondsAfterDeath) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Red", {10, 0, 30})))) << s.problems;
    s.frame();
    RedManScript* red = soldier(s, "Red");
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(red->applyDamage(100));
    s.frames(60 * 5);
    EXPECT_FALSE(red->wasRBDeactivated);
    EXPECT_FALSE(red->hipsRB->isKinematic);
    s.frames(70);
    EXPECT_TRUE(red->wasRBDeactivated);
    EXPECT_TRUE(red->hipsRB->isKinematic);
    EXPECT_FALSE(red->hipsRB->gameObject()->activeSelf());  // an enemy's hips are hidden
}

TEST_F(AllySoldier, AnAllyKilledByTheEnemiesDiesOnceAsARagdoll) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Blue", {10, 0, 30}, R"(, "isAlly": true)", true)))) << s.problems;
    s.frame();
    RedManScript* blue = soldier(s, "Blue");
    ASSERT_NE(blue, nullptr);
    blue->killBlueMan(blue->transform().position());
    EXPECT_FALSE(blue->isAlive);
    EXPECT_TRUE(s.find("Blue/Ragdoll")->activeSelf());
    EXPECT_GT(blue->hipsRB->velocity().y, 0);
    const float hp = blue->currentHP;
    blue->killBlueMan(blue->transform().position());  // once only
    EXPECT_FLOAT_EQ(blue->currentHP, hp);
}

TEST_F(AllySoldier, AnAllyWithoutAnEndRunFreezesFiveSecondsAfterTheStageEnds) {
    LevelScene s;
    ASSERT_TRUE(s.load(oneStageLevel(soldierJson("Blue", {10, 0, 30}, R"(, "isAlly": true)", true)))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* blue = soldier(s, "Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->animator->getBool("isIdle"));
    blue->activateEndStageRun();
    s.frames(60 * 4);
    EXPECT_TRUE(blue->animator->enabled());
    s.frames(90);
    EXPECT_FALSE(blue->animator->enabled());
}

TEST_F(AllySoldier, AnAllyRunningAtTheStageEndReachesItsPointAndFreezes) {
    LevelScene s;
    ASSERT_TRUE(s.load(
        oneStageLevel(soldierJson("Blue", {0, 0, 30}, R"(, "isAlly": true, "shouldRunAtStageEnd": true, "speed": 4,
                    "endStagePoint": "@Exit")",
                                  true) +
                      R"(, {"name": "Exit", "transform": {"position": [8, 0, 30]}})")))
        << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* blue = soldier(s, "Blue");
    ASSERT_NE(blue, nullptr);
    blue->activateEndStageRun();
    EXPECT_TRUE(blue->isEndStageRunningActivated);
    EXPECT_TRUE(blue->animator->getBool("isRunning"));
    EXPECT_TRUE(s.runUntil([&] { return !blue->animator->enabled(); }, 60 * 3));
    EXPECT_NEAR(blue->transform().position().x, 8, 1e-3f);
    EXPECT_TRUE(blue->isAlive);
}

}  // namespace rl::test::actors
