#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ActorTestScene.h"
#include "actors/CutBuildingPartScript.h"
#include "actors/PalmScript.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "weapons/CopterScript.h"

namespace rl::test::actors {
namespace {

struct PropTest : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};
using PropDamage = PropTest;
using PropDestruction = PropTest;
using RocketsProp = PropTest;
using Palm = PropTest;
using BossProp = PropTest;

// A prop under "Props" with an intact model, two damage models and a wreck. `fields` adds component fields.
std::string propJson(const std::string& name, const Vector3& at, const std::string& fields = "",
                     const std::string& children = "") {
    const std::string p = "@Props/" + name;
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + vec(at) +
           R"(}, "components": [{"type": "DestroyblePropScript", "stageAsset": 1, "baseObject": ")" + p +
           R"(/Base", "destroyStage1": ")" + p + R"(/Damaged1", "destroyStage2": ")" + p +
           R"(/Damaged2", "destroyedObject": ")" + p + R"(/Wreck")" + fields + R"(}],
        "children": [{"name": "Base"}, {"name": "Damaged1", "active": false}, {"name": "Damaged2", "active": false},
                     {"name": "Wreck"})" +
           (children.empty() ? "" : ", ") + children + "]}";
}

// What the prop shows: 0 intact, 1 and 2 the damage models, 3 the wreck.
int shownModel(LevelScene& s, const std::string& name) {
    const std::string p = "Props/" + name + "/";
    int shown = -1, count = 0;
    const char* parts[] = {"Base", "Damaged1", "Damaged2", "Wreck"};
    for (int i = 0; i < 4; ++i) {
        if (s.find(p + parts[i])->activeSelf()) {
            shown = i;
            ++count;
        }
    }
    return count == 1 ? shown : -1;
}

}  // namespace

TEST_F(PropDamage, StagedModelsFollowTheHealthFractionAndADestroyingHitShowsTheWreck) {
    struct Case {
        std::vector<float> hits;
        int model;
    };
    const Case cases[] = {{{35}, 1}, {{35, 33}, 2}, {{68}, 2}, {{80}, 2}, {{34}, 0}, {{100}, 3}, {{50, 50}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hits));
        LevelScene s;
        ASSERT_TRUE(s.load(
            levelJson("Common", {StageLayout{}}, "", propJson("Truck", {0, 0, 30}, R"(, "isStagedDestroy": true)"))))
            << s.problems;
        s.frame();
        DestroyblePropScript* truck = prop(s, "Props/Truck");
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(shownModel(s, "Truck"), 0);
        for (float h : c.hits)
            truck->applyDamage({0, 0, 30}, h);
        EXPECT_EQ(shownModel(s, "Truck"), c.model);
        EXPECT_EQ(truck->isAlive, c.model != 3);
    }
}

TEST_F(PropDamage, UndamageableDependentAndDestroyedPropsIgnoreHits) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}, "",
                                 propJson("Tower", {0, 0, 30}, R"(, "affectableByDamage": false)") + ", " +
                                     propJson("Turret", {0, 0, 40}, R"(, "parentObject": "@Props/Tower")"))))
        << s.problems;
    s.frame();
    DestroyblePropScript* tower = prop(s, "Props/Tower");
    DestroyblePropScript* turret = prop(s, "Props/Turret");
    ASSERT_TRUE(tower && turret);
    tower->applyDamage({}, 500);
    turret->applyDamage({}, 500);
    EXPECT_TRUE(tower->isAlive);
    EXPECT_TRUE(turret->isAlive);
    EXPECT_FLOAT_EQ(turret->currentHP, 100);
}

TEST_F(PropDestruction, DestroyingTheParentBreaksItsChildFirstAndKillsTheRiders) {
    LevelScene s;
    const std::string props =
        propJson("Truck", {0, 0, 30}, R"(, "childObject": "@Props/Gun", "onBoardEnemies": ["@Rider"])") + ", " +
        propJson("Gun", {0, 2, 30}, R"(, "parentObject": "@Props/Truck")");
    ASSERT_TRUE(
        s.load(levelJson("Common", {StageLayout{}}, "", props, soldierJson("Rider", {0, 1, 30}, R"(, "maxHp": 99)"))))
        << s.problems;
    s.frame();
    DestroyblePropScript* truck = prop(s, "Props/Truck");
    DestroyblePropScript* gun = prop(s, "Props/Gun");
    RedManScript* rider = soldier(s, "Rider");
    ASSERT_TRUE(truck && gun && rider);
    EXPECT_EQ(gun->levelController.get(), s.level);

    truck->applyDamage({0, 0, 30}, 100);
    EXPECT_FALSE(truck->isAlive);
    EXPECT_FALSE(gun->isAlive);
    EXPECT_EQ(shownModel(s, "Gun"), 3);
    EXPECT_FALSE(rider->isAlive);
    EXPECT_FLOAT_EQ(rider->currentHP, -1);  // 100 damage on board
}

TEST_F(PropDestruction, AnExplodablePropKillsTheRedSoldiersInItsRangeOnly) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson(
        "Common", {StageLayout{}}, R"(, "basePropsExplosionRadius": 5)",
        propJson("Barrel", {0, 0, 30}, R"(, "isExplodable": true, "ExplosionForce": 40, "ExplosionRangeScale": 2)"),
        soldierJson("Near", {0, 0, 38}) + ", " + soldierJson("Far", {0, 0, 41}) + ", " +
            soldierJson("Ally", {0, 0, 32}, R"(, "isAlly": true)", true))))
        << s.problems;
    s.frame();
    prop(s, "Props/Barrel")->applyDamage({0, 0, 30}, 100);
    EXPECT_FALSE(soldier(s, "Near")->isAlive);
    EXPECT_TRUE(soldier(s, "Far")->isAlive);
    EXPECT_TRUE(soldier(s, "Ally")->isAlive);
}

TEST_F(PropDestruction, CutPiecesGetTheirShareOfHealthAndAllFlyOffWhenThePropBreaks) {
    struct Case {
        float maxHp, pieceHp;
    };
    for (const Case& c : {Case{50, 1}, Case{300, 3}, Case{1000, 5}}) {
        SCOPED_TRACE(c.maxHp);
        LevelScene s;
        const std::string pieces =
            R"({"name": "PieceA", "transform": {"position": [1, 0, 0]}, "components": [{"type": "CutBuildingPartScript"}]},
               {"name": "PieceB", "transform": {"position": [-1, 0, 0]}, "components": [{"type": "CutBuildingPartScript"}]})";
        ASSERT_TRUE(s.load(
            levelJson("Common", {StageLayout{}}, "",
                      propJson("House", {0, 0, 30}, R"(, "isCuttedObject": true, "maxHp": )" + num(c.maxHp), pieces))))
            << s.problems;
        s.frame();
        DestroyblePropScript* house = prop(s, "Props/House");
        ASSERT_EQ(house->cuttedParts.size(), 2u);
        EXPECT_FLOAT_EQ(house->cuttedParts[0]->hp, c.pieceHp);
        house->applyDamage({0, 0, 30}, c.maxHp);
        for (const auto& piece : house->cuttedParts)
            EXPECT_FALSE(piece->isAlive);
        s.frames(120);
        const Vector3 a = s.find("Props/House/PieceA")->transform().localPosition();
        EXPECT_GE(a.x, 5 - 1e-3f);
        EXPECT_NEAR(a.y, -1, 1e-3f);
    }
}

TEST_F(RocketsProp, MissileFlightTimeIsOneAndAHalfSecondsCloseByThenASecondPerFifteenMetres) {
    struct Case {
        float distance, seconds;
    };
    for (const Case& c :
         {Case{0, 1.5f}, Case{50, 1.5f}, Case{64, 1.5f}, Case{65, 1}, Case{80, 2}, Case{140, 6}, Case{200, 10}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(DestroyblePropScript::missileFlightTime(c.distance), c.seconds);
    }
}

namespace {

// A launcher 140 m ahead of the rig's start: alarm at 1 s, attack at 4 s, a missile that flies 6 s.
std::string launcherJson() {
    return propJson("Launcher", {0, 10, 140},
                    R"(, "attackBuildingType": "Rockets", "activationTimer": 1, "attackStartTimer": 4,
                        "activeRocketDockMissile": "@Props/Launcher/Missile", "alarmBaseGO": "@Props/Launcher/Alarm",
                        "radialRedImage": "@Props/Launcher/Alarm/Gauge:Image")",
                    R"({"name": "Missile"}, {"name": "Alarm", "transform": {"scale": [2, 2, 2]},
                        "children": [{"name": "Gauge", "components": [{"type": "Image"}]}]})");
}

StageLayout standingStage() {
    StageLayout layout;
    layout.flow = {{0, 10, 0}, {0, 10, 0.01f}, {0, 10, 0.02f}, {0, 10, 0.03f}, {0, 10, 0.04f}};
    return layout;
}

}  // namespace

TEST_F(RocketsProp, ALauncherLeftStandingRaisesItsAlarmAndItsMissileDestroysTheCopter) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {standingStage()}, "", launcherJson()))) << s.problems;
    s.frame();
    DestroyblePropScript* launcher = prop(s, "Props/Launcher");
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(s.find("Props/Launcher/Alarm")->transform().localScale(), Vector3{});
    ASSERT_TRUE(s.startAndReachActive());
    const float t0 = Time::time();
    ASSERT_TRUE(s.runUntil([&] { return launcher->wasActivated; }, 600));
    const float clockStartedAt = Time::time() - launcher->currentAttackTimer;
    s.frames(60);  // the alarm grows back to its scene scale
    EXPECT_NEAR(s.find("Props/Launcher/Alarm")->transform().localScale().x, 2, 0.05f);
    const float fill = launcher->radialRedImage->fillAmount();
    EXPECT_GT(fill, 0);
    EXPECT_LT(fill, 1);
    ASSERT_TRUE(s.runUntil([&] { return launcher->wasAttackStarted; }, 600));
    const float launchedAt = Time::time();
    EXPECT_NEAR(launchedAt - clockStartedAt, 4, 0.05f);
    const float d = Vector3::distance(launcher->transform().position(), s.rig->transform().position());
    EXPECT_NEAR(d, 140, 1);
    ASSERT_TRUE(s.runUntil([&] { return s.level->levelState == LevelState::CopterDestroyed; }, 60 * 30));
    EXPECT_NEAR(Time::time() - launchedAt, DestroyblePropScript::missileFlightTime(d), 0.05f);
    EXPECT_FALSE(s.find("Props/Launcher/Missile")->activeSelf());
    EXPECT_EQ(s.game->copterDestroyedCalls, 1);
    EXPECT_GT(Time::time(), t0);
}

TEST_F(RocketsProp, DestroyingTheLauncherBeforeItsAttackCancelsIt) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {standingStage()}, "", launcherJson()))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    DestroyblePropScript* launcher = prop(s, "Props/Launcher");
    ASSERT_TRUE(s.runUntil([&] { return launcher->wasActivated; }, 600));
    launcher->applyDamage({}, 100);
    s.frames(60 * 15);
    EXPECT_FALSE(launcher->wasAttackStarted);
    EXPECT_NE(s.level->levelState, LevelState::CopterDestroyed);
    EXPECT_EQ(s.game->copterDestroyedCalls, 0);
    EXPECT_EQ(s.find("Props/Launcher/Alarm")->transform().localScale(), Vector3{});
}

TEST_F(RocketsProp, TheAttackClockStandsStillDuringAnAirstrike) {
    LevelScene s;
    ASSERT_TRUE(s.load(levelJson("Common", {standingStage()}, "", launcherJson()))) << s.problems;
    ASSERT_TRUE(s.startAndReachActive());
    DestroyblePropScript* launcher = prop(s, "Props/Launcher");
    s.frames(30);
    const float before = launcher->currentAttackTimer;
    EXPECT_GT(before, 0);
    s.stage(0)->stageState = StageState::Airstrike;
    s.frames(60 * 5);
    EXPECT_FLOAT_EQ(launcher->currentAttackTimer, before);
    EXPECT_FALSE(launcher->wasAttackStarted);
    s.stage(0)->stageState = StageState::Active;
    s.frames(60);
    EXPECT_NEAR(launcher->currentAttackTimer, before + 1, 0.05f);
}

TEST_F(Palm, HitsAtHalfAPointOrLessLeaveItStandingAndHitsWithinTheSkipTimeCountOnce) {
    LevelScene s;
    const std::string palm = R"({"name": "Palm", "components": [{"type": "PalmScript", "basePalm": "@Palm/Base",
        "highCrack1": "@Palm/Crown", "lowCrack1": "@Palm/Stump1", "lowCrack2": "@Palm/Stump2",
        "palmCollider": "@Palm:BoxCollider"}, {"type": "BoxCollider"}],
        "children": [{"name": "Base"}, {"name": "Crown", "active": false}, {"name": "Stump1", "active": false},
                     {"name": "Stump2", "active": false}]})";
    ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}, "", "", palm))) << s.problems;
    s.frame();
    auto* p = s.find("Palm")->getComponent<PalmScript>();
    ASSERT_NE(p, nullptr);
    p->affect(Vector3::up(), 0.5f, 0);
    EXPECT_TRUE(p->isAlive);
    p->affect(Vector3::up(), 5, 0);  // within 0.05 s of the last hit
    EXPECT_TRUE(p->isAlive);
    s.frames(4);
    p->affect(Vector3::up(), 5, 0);
    EXPECT_FALSE(p->isAlive);
    EXPECT_FALSE(s.find("Palm/Base")->activeSelf());
    EXPECT_TRUE(s.find("Palm/Crown")->activeSelf());
    EXPECT_NE(s.find("Palm/Stump1")->activeSelf(), s.find("Palm/Stump2")->activeSelf());
    EXPECT_FALSE(p->palmCollider->enabled());
}

namespace {

// A boss with two throw spots that waits 6 s, then throws every second, and a guard post that keeps the stage
// running once the boss is down.
std::string bossJson(bool randomSpot) {
    return propJson("Boss", {0, 0, 60},
                    std::string(R"(, "isBoss": true, "shootStartDelay": 6, "shootDelayRandomMin": 1,
                        "shootDelayRandomMax": 1, "shootRandomSpot": )") +
                        (randomSpot ? "true" : "false") + R"(,
                        "throwSpots": ["@Props/Boss/SpotA:GreenBossRocketTankSpot",
                                       "@Props/Boss/SpotB:GreenBossRocketTankSpot"])",
                    R"({"name": "SpotA", "transform": {"position": [-2, 3, 0]},
                        "components": [{"type": "GreenBossRocketTankSpot", "trownObject": "prefabs/thrown_rocket"}]},
                       {"name": "SpotB", "transform": {"position": [2, 3, 0]},
                        "components": [{"type": "GreenBossRocketTankSpot", "trownObject": "prefabs/thrown_rocket"}]})") +
           ", " + propJson("Guard", {10, 0, 60});
}

size_t rocketsInFlight() {
    return GameObject::findGameObjectsWithTag("thrownObject").size();
}

}  // namespace

TEST_F(BossProp, ABossThrowsAfterItsStartDelayEverySecondFromEveryOrOneRandomSpotAndNotOnceItBreaks) {
    struct Case {
        bool randomSpot;
        size_t perVolley;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.randomSpot ? "one random spot" : "every spot");
        LevelScene s;
        ASSERT_TRUE(s.load(levelJson("Common", {standingStage()}, "", bossJson(c.randomSpot)))) << s.problems;
        const float started = Time::time();
        ASSERT_TRUE(s.startAndReachActive());
        DestroyblePropScript* boss = prop(s, "Props/Boss");
        ASSERT_NE(boss, nullptr);
        // No copter in this world: the rockets have no target and stay where they were thrown.
        ASSERT_TRUE(s.runUntil([&] { return rocketsInFlight() > 0; }, 60 * 10));
        const float first = Time::time();
        EXPECT_NEAR(first - started, 7, 0.2f);  // the wake-up, the start delay, then the first interval
        EXPECT_EQ(rocketsInFlight(), c.perVolley);
        ASSERT_TRUE(s.runUntil([&] { return rocketsInFlight() > c.perVolley; }, 120));
        EXPECT_NEAR(Time::time() - first, 1, 0.05f);
        EXPECT_EQ(rocketsInFlight(), 2 * c.perVolley);

        boss->applyDamage({}, boss->maxHp);
        ASSERT_FALSE(boss->isAlive);
        s.frames(60 * 3);
        EXPECT_EQ(rocketsInFlight(), 2 * c.perVolley);
        EXPECT_NE(s.stage(0)->stageState, StageState::Finished);
    }
}

namespace {

// A boss 60 m ahead of the rig with two rocket racks: it throws 2 s after its stage wakes it, then every second.
std::string bossWithRacksJson(const std::string& fields) {
    auto rack = [](const char* name, float x) {
        return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" + num(x) +
               R"(, 3, 0]}, "components": [{"type": "GreenBossRocketTankSpot", "trownObject": "prefabs/thrown_rocket"}]})";
    };
    return propJson("Boss", {0, 10, 60},
                    R"(, "maxHp": 500, "isBoss": true, "shootStartDelay": 2, "shootDelayRandomMin": 1,
                        "shootDelayRandomMax": 1, "throwSpots": ["@Props/Boss/RackA:GreenBossRocketTankSpot",
                        "@Props/Boss/RackB:GreenBossRocketTankSpot"])" +
                        fields,
                    rack("RackA", -2) + ", " + rack("RackB", 2));
}

// The boss's level, enabled with a copter on the rig for its rockets to fly at.
bool loadBossLevel(LevelScene& s, const std::string& fields) {
    if (!s.load(levelJson("Common", {standingStage()}, "", bossWithRacksJson(fields)), false)) return false;
    GameObject* copter = s.scene.createObject("Copter", &s.rig->transform());
    copter->addComponent<CopterScript>();
    s.level->copterObject = copter;
    s.level->enableLevel();
    return true;
}

// Counts the thrown objects launched since it was made, those already gone included: it looks every frame.
struct LaunchCounter {
    std::vector<Ref<GameObject>> seen;
    void watch(LevelScene& s, int frames) {
        for (int i = 0; i < frames; ++i) {
            s.frame();
            count();
        }
    }
    int count() {
        for (GameObject* o : GameObject::findGameObjectsWithTag("thrownObject")) {
            const bool known =
                std::any_of(seen.begin(), seen.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
            if (!known) seen.emplace_back(o);
        }
        return static_cast<int>(seen.size());
    }
};

}  // namespace

TEST_F(BossProp, LeftAloneABossThrowsFromEveryRackOnceItsDelayHasRunUntilTheCopterIsDestroyed) {
    LevelScene s;
    ASSERT_TRUE(loadBossLevel(s, "")) << s.problems;
    DestroyblePropScript* boss = prop(s, "Props/Boss");
    ASSERT_NE(boss, nullptr);
    LaunchCounter launches;
    launches.watch(s, 60 * 5);
    EXPECT_EQ(launches.count(), 0) << "a boss throws nothing before its stage wakes it";

    s.level->startLevel();
    ASSERT_TRUE(s.runUntil([&] { return boss->isActivated; }, 600));
    const float wokeAt = Time::time();
    ASSERT_TRUE(s.runUntil([&] { return launches.count() > 0; }, 60 * 10));
    EXPECT_NEAR(Time::time() - wokeAt, 3, 0.05f);  // the start delay, then the first throw's delay
    EXPECT_EQ(launches.count(), 2);
    ASSERT_TRUE(s.runUntil(
        [&] {
            launches.count();
            return s.level->levelState == LevelState::CopterDestroyed;
        },
        60 * 30));
    EXPECT_EQ(s.game->copterDestroyedCalls, 1);
    EXPECT_GE(launches.count(), 4);
}

TEST_F(BossProp, ABossThrowingFromOneRandomRackThrowsOneRocketAtATimeAndNoneOnceDestroyed) {
    LevelScene s;
    // Not a counted target, so destroying it leaves the stage running.
    ASSERT_TRUE(loadBossLevel(s, R"(, "shootRandomSpot": true, "shouldBeDestroyed": false)")) << s.problems;
    DestroyblePropScript* boss = prop(s, "Props/Boss");
    ASSERT_NE(boss, nullptr);
    LaunchCounter launches;
    s.level->startLevel();
    ASSERT_TRUE(s.runUntil([&] { return launches.count() > 0; }, 60 * 10));
    EXPECT_EQ(launches.count(), 1);
    launches.watch(s, 63);
    EXPECT_EQ(launches.count(), 2);

    boss->applyDamage({}, 500);
    ASSERT_FALSE(boss->isAlive);
    launches.watch(s, 60 * 3);
    EXPECT_EQ(launches.count(), 2);
}

}  // namespace rl::test::actors
