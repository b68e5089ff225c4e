#include <gtest/gtest.h>

#include "actors/BigRedManThrowSpot.h"
#include "actors/RedRocketThrownController.h"
#include "actors/RedRocketThrownSplineController.h"
#include "level/LevelTestScene.h"
#include "weapons/CopterScript.h"

namespace rl::test::levels {
namespace {

// A running common level whose copter sits at the rig, 100 units from the launch point at (0, 10, 100).
struct Thrown : testing::Test {
    LevelScene s;
    CopterScript* copter = nullptr;

    void SetUp() override {
        ASSERT_TRUE(s.load(levelJson("Common", {StageLayout{}}), false)) << s.problems;
        GameObject* c = s.scene.createObject("Copter", &s.rig->transform());
        copter = c->addComponent<CopterScript>();
        s.level->copterObject = c;
        s.level->enableLevel();
        ASSERT_TRUE(s.startAndReachActive());
        s.stage(0)->setEnabled(false);  // the rig holds still
        s.rig->transform().setPosition({0, 10, 0});
    }

    template <class T>
    T* launch(float speed, const Vector3& from = {0, 10, 100}) {
        GameObject* o = s.scene.createObject("Rocket", &s.levelObject->transform());
        o->setTag("thrownObject");
        auto* rocket = o->addComponent<T>();
        rocket->speed = speed;
        o->transform().setPosition(from);
        rocket->activate(copter->gameObject());
        return rocket;
    }
};

}  // namespace

TEST_F(Thrown, AStraightRocketLeftAloneArrivesExplodesWithAShakeAndWearsTheHull) {
    auto* rocket = launch<RedRocketThrownController>(10);
    const Ref<GameObject> object(rocket->gameObject());
    const Vector3 offset = rocket->offset;
    EXPECT_GE(offset.y, -5);
    EXPECT_LE(offset.y, 7);
    // 100 units at 10 per second, exploding 10 units short of its aim point: about 9 seconds.
    s.frames(60 * 8);
    EXPECT_FALSE(rocket->wasShakeActivated);
    EXPECT_EQ(copter->currentHullPoints, copter->hullPoints);
    ASSERT_TRUE(s.runUntil([&] { return !object || rocket->wasShakeActivated; }, 90));
    EXPECT_TRUE(rocket->wasShakeActivated);
    EXPECT_FLOAT_EQ(copter->currentHullPoints, copter->hullPoints - rocket->copterDamage);
    s.frames(10);
    EXPECT_FALSE(object) << "the rocket is removed 0.1 s after it burst";
    EXPECT_EQ(s.level->levelState, LevelState::Active);
}

TEST_F(Thrown, ARocketShotDownExplodesAtOnceAndNeverReachesTheCopter) {
    auto* rocket = launch<RedRocketThrownController>(10);
    const Ref<GameObject> object(rocket->gameObject());
    s.frames(60);
    s.level->applyDamage(1, rocket->transform().position(), 0, rocket->gameObject());
    EXPECT_TRUE(rocket->hasExploded());
    EXPECT_FALSE(rocket->wasShakeActivated);
    s.frames(60 * 12);
    EXPECT_FALSE(object);
    EXPECT_EQ(copter->currentHullPoints, copter->hullPoints);
}

TEST_F(Thrown, RocketsThatEmptyTheHullDestroyTheCopter) {
    int arrived = 0;
    while (s.level->levelState == LevelState::Active && arrived < 10) {
        auto* rocket = launch<RedRocketThrownController>(40);
        const Ref<GameObject> object(rocket->gameObject());
        ASSERT_TRUE(s.runUntil([&] { return !object; }, 300));
        ++arrived;
    }
    EXPECT_EQ(arrived, 3) << "34 of 100 hull points per rocket";
    EXPECT_EQ(s.level->levelState, LevelState::CopterDestroyed);
}

TEST_F(Thrown, ACurvedRocketEndsAtTheCopterAsItWasAtLaunch) {
    const Vector3 from{0, 10, 100}, to{0, 10, 0};
    const auto points = RedRocketThrownSplineController::pathPoints(from, to);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), from);
    EXPECT_EQ(points.back(), to);
    EXPECT_NEAR((points[1] - from).magnitude(), 2, 1e-4f);

    // The copter flies on 60 units at once: the rocket stops at the end of its path without bursting.
    auto* rocket = launch<RedRocketThrownSplineController>(50);
    s.rig->transform().setPosition({60, 10, 0});
    s.frames(60 * 4);
    EXPECT_FALSE(rocket->hasExploded());
    EXPECT_NEAR((rocket->transform().position() - to).magnitude(), 0, 0.01f);
    EXPECT_EQ(copter->currentHullPoints, copter->hullPoints);
}

TEST_F(Thrown, AThrowSpotLaunchesItsTemplateUnderTheLevelsRootAtItsOwnPosition) {
    GameObject* root = s.scene.createObject("LevelRoot");
    GameObject* spotObject = s.scene.createObject("Spot");
    spotObject->transform().setPosition({5, 2, 80});
    auto* spot = spotObject->addComponent<BigRedManThrowSpot>();
    spot->trownObject = "prefabs/thrown_rocket";
    ThrownObjectBase* rocket = spot->activateThrowableObject(s.level, &root->transform(), copter->gameObject());
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->transform().parent(), &root->transform());
    EXPECT_EQ(rocket->transform().position(), (Vector3{5, 2, 80}));
    EXPECT_EQ(rocket->targetGO.get(), copter->gameObject());
    ASSERT_TRUE(rocket->col);
    EXPECT_TRUE(rocket->col->enabled());
    EXPECT_EQ(rocket->gameObject()->tag(), "thrownObject");

    spot->trownObject = "prefabs/no_such_rocket";
    EXPECT_EQ(spot->activateThrowableObject(s.level, &root->transform(), copter->gameObject()), nullptr);
}

}  // namespace rl::test::levels
