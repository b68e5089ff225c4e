#include <gtest/gtest.h>

#include <string>

#include "actors/ActorTestScene.h"

namespace rl::test::actors {
namespace {

struct ActorsInTheLevel : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};

// A truck whose hit collider is a child tagged "vehicle", as the level's damage routine expects.
std::string truckJson() {
    return R"({"name": "Truck", "transform": {"position": [0, 0, 60]},
        "components": [{"type": "DestroyblePropScript", "stageAsset": 1, "mustBeDestroyedForStageEnd": true,
                        "baseObject": "@Props/Truck/Body", "destroyedObject": "@Props/Truck/Wreck"}],
        "children": [{"name": "Body", "tag": "vehicle", "components": [{"type": "BoxCollider"}]},
                     {"name": "Wreck"}]})";
}

}  // namespace

TEST_F(ActorsInTheLevel, TheLevelsDamageRoutineAppliesTheZoneMultiplierFlooredToSoldiers) {
    struct Case {
        float damage;
        Vector3 at;  // offset from the soldier
        float hpLeft;
    };
    for (const Case& c : {Case{25, {0, 1.8f, 0}, 10}, Case{25, {0, 0.5f, 0}, 35}, Case{10.7f, {0, 1.8f, 0}, 39}}) {
        SCOPED_TRACE(c.damage);
        LevelScene s;
        ASSERT_TRUE(
            s.load(levelJson("Common", {StageLayout{}}, "", "", soldierJson("Red", {10, 0, 30}, R"(, "maxHp": 60)"))))
            << s.problems;
        s.frame();
        RedManScript* red = soldier(s, "Red");
        ASSERT_NE(red, nullptr);
        s.level->applyDamage(c.damage, Vector3{10, 0, 30} + c.at, 0, red->gameObject());
        EXPECT_FLOAT_EQ(red->currentHP, c.hpLeft);
    }
}

TEST_F(ActorsInTheLevel, AKillEmAllStageEndsOnceItsSoldierAndItsRequiredPropAreGone) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}, "", truckJson(), soldierJson("Red", {10, 0, 30}))))
        << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    RedManScript* red = soldier(s, "Red");
    DestroyblePropScript* truck = prop(s, "Props/Truck");
    ASSERT_TRUE(red && truck);
    s.level->applyDamage(30, red->transform().position(), 0, red->gameObject());
    EXPECT_FALSE(red->isAlive);
    s.frames(60);
    EXPECT_EQ(s.stage(0)->stageState, StageState::Active);  // the truck still stands

    s.level->applyDamage(100, {0, 0, 60}, 0, s.find("Props/Truck/Body"));
    EXPECT_FALSE(truck->isAlive);
    EXPECT_TRUE(s.find("Props/Truck/Wreck")->activeSelf());
    EXPECT_TRUE(s.runUntil([&] { return s.stage(0)->stageState != StageState::Active; }, 600));
}

}  // namespace rl::test::actors
