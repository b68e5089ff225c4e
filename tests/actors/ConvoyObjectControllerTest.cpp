#include <gtest/gtest.h>

#include <string>

#include "actors/ConvoyObjectController.h"
#include "level/LevelTestScene.h"

namespace rl::test::levels {
namespace {

// A convoy stage with two vehicles on straight 100 m roads; the vehicles drive a whole road in `roadSeconds`.
std::string convoyLevel(float roadSeconds, bool destroyable = true, const std::string& vehicleFields = "") {
    StageLayout stage;
    stage.type = "Convoy";
    auto vehicle = [&](int i) {
        const std::string n = std::to_string(i);
        return R"({"name": "Vehicle)" + n + R"(", "components": [
            {"type": "ConvoyObjectController", "convoyBaseGO": "@Convoy/Vehicle)" +
               n + R"(/Base", "convoyDeathGO": "@Convoy/Vehicle)" + n +
               R"(/Wreck", "splineController": "@Convoy/Vehicle)" + n +
               R"(:SplineFollower", "useCurveSpeed": true, "isDestroyable": )" + (destroyable ? "true" : "false") +
               vehicleFields + R"(},
            {"type": "SplineFollower", "spline": "@Convoy/Road)" +
               n + R"(:Spline", "speed": )" + num(1 / roadSeconds) +
               R"(}],
          "children": [{"name": "Base", "tag": "vehicle"},
                       {"name": "Wreck", "active": false}]})";
    };
    auto road = [&](int i) {
        const float x = 10.0f * static_cast<float>(i);
        return splineJson("Road" + std::to_string(i), {x, 0, 0}, {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    };
    std::string json = levelJson("Common", {stage}, "", "",
                                 R"({"name": "Convoy", "children": [)" + vehicle(0) + ", " + vehicle(1) + ", " +
                                     road(0) + ", " + road(1) + "]}");
    const std::string from = R"("stageType": "Convoy")";
    json.replace(json.find(from), from.size(), from + R"(, "convoyObjects": ["@Convoy/Vehicle0", "@Convoy/Vehicle1"])");
    return json;
}

ConvoyObjectController* vehicleOf(LevelScene& s, int i) {
    return s.find("Convoy/Vehicle" + std::to_string(i))->getComponent<ConvoyObjectController>();
}

// A live enemy in the stage: its fire is what wears the vehicles.
StageTestActor* addEnemy(LevelScene& s) {
    auto* a = s.scene.createObject("Red")->addComponent<StageTestActor>();
    s.stage(0)->redManEnemies.emplace_back(a);
    return a;
}

struct Convoy : testing::Test {
    LevelScene s;
    ConvoyObjectController* vehicle(int i) { return vehicleOf(s, i); }
};

}  // namespace

TEST_F(Convoy, WearCountsOnlyInsideTheDangerousStretchAndTheInjuryEffectStartsOnce) {
    ASSERT_TRUE(s.load(convoyLevel(100))) << s.problems;
    s.frames(3);  // splines ready, vehicles started
    ConvoyObjectController& v = *vehicle(0);
    ASSERT_EQ(v.currentHP, 100);
    v.switchState(ConvoyState::Active);
    v.splineController->pause();
    struct Case {
        float road;
        float hpAfter;
    };
    const Case cases[] = {{0.05f, 100}, {0.6f, 100}, {0.1f, 100}, {0.5f, 100}, {0.3f, 99.9f}, {0.49f, 99.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        v.currentHP = 100;
        v.splineController->position = c.road;
        v.applyDamage(0.1f);
        EXPECT_FLOAT_EQ(v.currentHP, c.hpAfter);
    }

    auto* injury = s.scene.createObject("Injury")->addComponent<ParticleSystem>();
    v.injuryFX = injury;
    v.splineController->position = 0.3f;
    v.currentHP = 50.05f;
    v.applyDamage(0.1f);
    EXPECT_TRUE(v.isInjuryEffectActive);
    EXPECT_TRUE(injury->isPlaying());
    injury->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    v.applyDamage(0.1f);
    EXPECT_FALSE(injury->isPlaying()) << "the injury effect is started once";
}

TEST_F(Convoy, EveryVehicleSafeCompletesTheStage) {
    ASSERT_TRUE(s.load(convoyLevel(4))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    StageController& st = *s.stage(0);
    EXPECT_EQ(vehicle(0)->convoyState, ConvoyState::Active);
    EXPECT_FALSE(st.isStageCompleted());
    // The first vehicle arrives, the second is held back: not yet complete.
    vehicle(1)->splineController->pause();
    ASSERT_TRUE(s.runUntil([&] { return vehicle(0)->isObjectSafe(); }, 600));
    EXPECT_FALSE(st.isStageCompleted());
    vehicle(1)->splineController->play();
    ASSERT_TRUE(s.runUntil([&] { return vehicle(1)->isObjectSafe(); }, 600));
    EXPECT_NEAR(s.find("Convoy/Vehicle1")->transform().position().z, 100, 0.01f);
    EXPECT_TRUE(st.isStageCompleted());
    EXPECT_TRUE(s.runUntil([&] { return st.stageShouldEnd; }, 120));
    EXPECT_EQ(s.level->levelState, LevelState::Active);
}

TEST_F(Convoy, AVehicleWornOutUnderFireFailsTheLevelAndFreezesTheStage) {
    // 1000 frames of wear take 16.7 s; a 40 s road dangerous from 10 % to 95 % holds the vehicle there for 34 s.
    ASSERT_TRUE(s.load(convoyLevel(40, true, R"(, "injuryDSMax": 0.95)"))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    addEnemy(s);
    StageController& st = *s.stage(0);
    ASSERT_TRUE(s.runUntil([&] { return vehicle(0)->convoyState == ConvoyState::Death; }, 60 * 40));
    EXPECT_LE(vehicle(0)->currentHP, 0);
    EXPECT_EQ(s.level->levelState, LevelState::Fail);
    EXPECT_EQ(s.game->levelFailCalls, 1);
    EXPECT_EQ(st.stageState, StageState::ConvoyFail);
    EXPECT_FALSE(s.find("Convoy/Vehicle0/Base")->activeSelf());
    EXPECT_TRUE(s.find("Convoy/Vehicle0/Wreck")->activeSelf());
    const float road = vehicle(0)->roadPosition();
    s.frames(60);
    EXPECT_EQ(vehicle(0)->roadPosition(), road) << "the wreck stays where it was lost";
    EXPECT_EQ(s.game->levelFailCalls, 1) << "the second vehicle's loss changes nothing";
}

TEST(ConvoyWear, NoWearWithoutEnemyFireOrOnVehiclesThatCannotBeDestroyed) {
    struct Case {
        const char* what;
        bool destroyable, enemy, enemyAlive;
    };
    const Case cases[] = {
        {"a destroyable vehicle on a road cleared of enemies", true, true, false},
        {"a destroyable vehicle on a stage without enemies", true, false, false},
        {"a vehicle that cannot be destroyed, under fire", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScene t;
        ASSERT_TRUE(t.load(convoyLevel(10, c.destroyable))) << t.problems;
        ASSERT_TRUE(t.startAndReachActive());
        if (c.enemy) addEnemy(t)->alive = c.enemyAlive;
        const float before = vehicleOf(t, 0)->currentHP;
        t.frames(300);  // half the road, through the stretch
        EXPECT_EQ(vehicleOf(t, 0)->currentHP, before);
        EXPECT_EQ(t.level->levelState, LevelState::Active);
    }
}

TEST_F(Convoy, TheGunnersMissOnAVehicleDentsIt) {
    ASSERT_TRUE(s.load(convoyLevel(100))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    ConvoyObjectController& v = *vehicle(0);
    v.splineController->pause();
    v.splineController->position = 0.3f;
    s.level->applyDamage(50, {0, 0, 30}, 0, s.find("Convoy/Vehicle0/Base"));
    EXPECT_FLOAT_EQ(v.currentHP, 100 - 50 * LevelController::convoyFriendlyFireScale);
}

}  // namespace rl::test::levels
