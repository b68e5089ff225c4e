/*
 * Shoots at actors that record their damage and compares those records with what LevelController
 * should deal. A test loads a one-stage level into a LevelScene, adds soldiers and props to the
 * level's own lists and calls applyDamage or explodeObject directly; frames run only to time the
 * hit marker. The struck object's direct hit and the blast around the shot are separate, and both
 * land in an actor's hits. The last tests cover the kill label, whose text follows the kill count
 * and whose display also depends on the stage's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/services/LogCapture.h"
#include "platform/ui/Image.h"
#include "ui/HitMarkerScript.h"

namespace rl::test::levels {
namespace {

struct Damage : testing::Test {
    LevelScene s;

    // Loads and enables the level without starting it, so a test that needs a current stage sets
    // it by hand.
    bool setUpLevel() { return s.load(levelJson("Common", {StageLayout{}})); }
    // A red soldier of the level at a position.
    StageTestActor* soldier(const Vector3& at) {
        GameObject* o = s.scene.createObject("Red");
        o->setTag("redman");
        o->transform().setPosition(at);
        auto* a = o->addComponent<StageTestActor>();
        s.level->enemiesArray.emplace_back(a);
        return a;
    }
    // A prop of the level with its tagged collider child "Body".
    StageTestActor* prop(const Vector3& at, GameObject** body = nullptr) {
        GameObject* o = s.scene.createObject("Prop");
        o->transform().setPosition(at);
        auto* a = o->addComponent<StageTestActor>();
        GameObject* b = s.scene.createObject("Body", &o->transform());
        b->setTag("building");
        if (body) *body = b;
        // The list takes the prop's root, which carries the actor, while shots strike the child
        // collider.
        s.level->destroyableBuildingsObjects.emplace_back(o);
        return a;
    }
};
using Explosion = Damage;

}  // namespace

// The scaled damage is rounded down: 10 x 1.5 gives 15, and 10 x 0.33 = 3.3 gives 3. Soldiers of
// earlier cases stay in the level at the same spot, so each case checks only its own.
TEST_F(Damage, ADirectHitOnASoldierIsFlooredAfterItsZoneScaler) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    struct Case {
        float zone;
        float dealt;
    };
    for (const Case& c : {Case{1.5f, 15}, Case{0.33f, 3}, Case{1, 10}}) {
        StageTestActor* red = soldier({0, 0, 0});
        red->zone = c.zone;
        s.level->applyDamage(10, {0, 0, 0}, 0, red->gameObject());  // radius 0: no area damage at all
        EXPECT_EQ(red->hits, std::vector<float>{c.dealt}) << c.zone;
    }
}

// Each case has its own scene, so a marker shown or a soldier killed in one can't decide the next.
// The shot lands at (1, 0, 0) each time, one unit from the soldier: with radius 0 only the struck
// object matters, with radius 3 the soldier is reached even when the rock is struck.
TEST_F(Damage, TheCrosshairMarksAShotThatDamagedALivingTargetAndMarksAKillDifferently) {
    enum class Mark { None, Hit, Kill };
    struct Case {
        const char* what;
        float damage, radius;
        bool alive;     // the soldier the shot is aimed at
        bool intoRock;  // the shot lands on scenery next to the soldier instead
        Mark mark;
    };
    const Case cases[] = {
        {"a hit the soldier survives", 30, 0, true, false, Mark::Hit},
        {"a hit that kills", 150, 0, true, false, Mark::Kill},
        {"a hit on a fallen soldier", 150, 0, false, false, Mark::None},
        {"scenery with nobody in reach", 150, 0, true, true, Mark::None},
        {"scenery, but the blast kills the soldier beside it", 150, 3, true, true, Mark::Kill},
        {"no damage at all", 0, 0, true, false, Mark::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScene scene;
        ASSERT_TRUE(scene.load(levelJson("Common", {StageLayout{}}))) << scene.problems;
        scene.crosshair->setActive(true);
        auto* marker = scene.crosshair->addComponent<HitMarkerScript>();
        for (const char* name : {"Hit", "Kill"}) {
            GameObject* o = scene.scene.createObject(name, &scene.crosshair->transform());
            o->setActive(false);  // as the scene has them
            (std::string(name) == "Hit" ? marker->hitImage : marker->killImage) = o->addComponent<Image>();
        }
        GameObject* red = scene.scene.createObject("Red");
        red->setTag("redman");
        auto* soldier = red->addComponent<StageTestActor>();
        soldier->alive = c.alive;
        soldier->diesFromHits = true;
        scene.level->enemiesArray.emplace_back(soldier);
        GameObject* rock = scene.scene.createObject("Rock");
        rock->transform().setPosition({1, 0, 0});

        scene.level->applyDamage(c.damage, {1, 0, 0}, c.radius, c.intoRock ? rock : red);
        scene.level->confirmShot();
        EXPECT_EQ(marker->hitImage->gameObject()->activeSelf(), c.mark == Mark::Hit);
        EXPECT_EQ(marker->killImage->gameObject()->activeSelf(), c.mark == Mark::Kill);
        // Brief: gone within half a second, even in the result screen's slow motion.
        LevelScene::setTimeScale(0.1f);
        // These 30 frames last 0.5 s in real time but only 0.05 s in scaled time, so a marker
        // timed by the scaled clock would still show.
        scene.frames(30);
        LevelScene::setTimeScale(1);
        EXPECT_FALSE(marker->hitImage->gameObject()->activeSelf());
        EXPECT_FALSE(marker->killImage->gameObject()->activeSelf());
    }
}

// With radius 6, actors at 5.9 take the full 250 without falloff, while the soldier at exactly 6
// and the prop at 6.01 take nothing. If its zone of 2 applied, near1 would record 500.
TEST_F(Damage, AreaDamageReachesPropsAndSoldiersStrictlyInsideTheRadiusWithTheFullDamage) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    GameObject* scenery = s.scene.createObject("Rock");
    StageTestActor* near1 = soldier({5.9f, 0, 0});
    StageTestActor* near2 = soldier({0, 0, -5.9f});
    StageTestActor* edge = soldier({6, 0, 0});
    StageTestActor* nearProp = prop({0, 5.9f, 0});
    StageTestActor* farProp = prop({0, 6.01f, 0});
    near1->zone = 2;  // area damage is never scaled
    s.level->applyDamage(250, {0, 0, 0}, 6, scenery);
    EXPECT_EQ(near1->hits, std::vector<float>{250});
    EXPECT_EQ(near2->hits, std::vector<float>{250});
    EXPECT_EQ(nearProp->hits, std::vector<float>{250});
    EXPECT_TRUE(edge->hits.empty());
    EXPECT_TRUE(farProp->hits.empty());
}

// The struck child's direct hit goes to the actor on its parent, scaled and floored: 25 x 0.5 =
// 12.5 becomes 12. The prop is 1 unit from the shot, inside the radius of 3, so the unscaled 25
// follows as a second entry.
TEST_F(Damage, AHitPropTakesTheScaledHitOnItsParentAndTheAreaHitAgain) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    GameObject* body = nullptr;
    StageTestActor* tower = prop({0, 0, 0}, &body);
    tower->zone = 0.5f;
    s.level->applyDamage(25, {0, 1, 0}, 3, body);
    EXPECT_EQ(tower->hits, (std::vector<float>{12, 25}));

    GameObject* loose = s.scene.createObject("LooseBody");  // a tagged collider without a prop above it
    loose->setTag("vehicle");
    StageTestActor* red = soldier({1, 0, 0});
    s.level->applyDamage(25, {0, 0, 0}, 3, loose);
    EXPECT_EQ(red->hits, std::vector<float>{25});
}

TEST_F(Damage, AnAllyIsNeverHarmedAndANullHitIsLoggedAndDropped) {
    LogCapture log;
    ASSERT_TRUE(setUpLevel()) << s.problems;
    GameObject* allyObject = s.scene.createObject("Blue");
    allyObject->setTag("blueman");
    auto* ally = allyObject->addComponent<StageTestActor>();
    s.level->alliesArray.emplace_back(allyObject);
    StageTestActor* red = soldier({1, 0, 0});
    // The ally is both the struck object and at the centre of the blast, so its empty list rules
    // out direct and area damage alike.
    s.level->applyDamage(40, {0, 0, 0}, 2, allyObject);
    EXPECT_TRUE(ally->hits.empty());
    EXPECT_EQ(red->hits, std::vector<float>{40});

    // The soldier is still in reach, so its unchanged count shows that a null hit deals no area
    // damage either.
    s.level->applyDamage(40, {0, 0, 0}, 2, nullptr);
    EXPECT_TRUE(log.contains("applyDamage gameobject = null"));
    EXPECT_EQ(red->hits.size(), 1u);
}

TEST_F(Explosion, KillLabelTextsFollowTheKillCount) {
    struct Case {
        int kills;
        const char* text;
    };
    for (const Case& c :
         {Case{5, "x5\nMEGAKILL"}, Case{9, "x9\nMEGAKILL"}, Case{10, "x10\nULTRAKILL"}, Case{12, "x12\nULTRAKILL"},
          Case{15, "x15\nINSANEKILL"}, Case{1499, "x1499\nINSANEKILL"}, Case{1500, ""}}) {
        EXPECT_EQ(LevelController::killLabelText(c.kills), c.text) << c.kills;
    }
}

TEST_F(Explosion, OnlyFiveKillsOrMoreOutsideAnAirstrikeAskForTheLabel) {
    ASSERT_TRUE(setUpLevel()) << s.problems;
    s.level->KillLabelPrefab = "prefabs/no_such_label";  // the attempt to show it is what the log records
    // Times the 1.5 passed to explodeObject this gives a reach of 3: five soldiers spaced 0.5
    // apart end at 2, well inside, and the one at 4 is spared.
    s.level->basePropsExplosionRadius = 2;
    StageController& st = *s.stage(0);
    s.level->currentStageController = &st;
    st.stageState = StageState::Active;
    struct Case {
        int soldiers;
        StageState state;
        bool label;
    };
    for (const Case& c : {Case{4, StageState::Active, false}, Case{5, StageState::Active, true},
                          Case{5, StageState::Airstrike, false}}) {
        SCOPED_TRACE(c.soldiers);
        LogCapture log;
        s.level->enemiesArray.clear();
        std::vector<StageTestActor*> reds;
        for (int i = 0; i < c.soldiers; ++i)
            reds.push_back(soldier({0.5f * static_cast<float>(i), 0, 0}));
        StageTestActor* outside = soldier({4, 0, 0});  // outside 2 x 1.5
        // A body in the blast must not count as a kill: beside 4 living soldiers it would wrongly
        // bring the total to 5.
        StageTestActor* dead = soldier({0, 0, 0});
        dead->alive = false;
        st.stageState = c.state;
        s.level->explodeObject({0, 0, 0}, 150, 1.5f);
        for (StageTestActor* r : reds)
            EXPECT_FALSE(r->alive);
        EXPECT_TRUE(outside->hits.empty());
        EXPECT_EQ(log.contains("no_such_label"), c.label);
    }
}

}  // namespace rl::test::levels
