#include <gtest/gtest.h>

#include <string>

#include "actors/CoastGuardShipController.h"
#include "platform/camera/Camera.h"
#include "platform/services/ServiceHub.h"
#include "weapons/WeaponTestScene.h"

namespace rl::test::weapons {
namespace {

// A ship with both cannon models, its feed and camera marks, on the weapon world's level; its pool is made from the
// test projectile when the template is built.
struct Ship : testing::Test {
    WeaponScene s;
    CoastGuardShipController* ship = nullptr;

    void SetUp() override {
        const std::string json = R"({"name": "Ship", "components": [{"type": "CoastGuardShipController",
            "sphereBulletPrefab": "bullet", "bulletsPoolSize": 4, "bulletSpawnPoint": "@Muzzle",
            "gunObject": "@Gun", "gunBase": ["@Gun/Base0", "@Gun/Base1"], "gunPole": ["@Gun/Base0/Pole", "@Gun/Base1/Pole"],
            "sleves0": ["@Feed0/A", "@Feed0/B", "@Feed0/C", "@Feed0/D", "@Feed0/E"],
            "sleves1": ["@Feed1/A", "@Feed1/B", "@Feed1/C", "@Feed1/D", "@Feed1/E"],
            "shootFX": "@Flash:ParticleSystem", "blueManGO": "@Crew", "gunnerHandsGO": "@Hands",
            "shootCamPosition": "@ShootCam", "startCamPosition": "@StartCam"}],
          "children": [
            {"name": "Gun", "children": [
              {"name": "Base0", "children": [{"name": "Pole", "transform": {"position": [0, 1, 0]}}]},
              {"name": "Base1", "children": [{"name": "Pole", "transform": {"position": [0, 2, 0]}}]}]},
            {"name": "Muzzle"},
            {"name": "Flash", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
            {"name": "Feed0", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}]},
            {"name": "Feed1", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}]},
            {"name": "Crew"}, {"name": "Hands", "active": false},
            {"name": "ShootCam", "transform": {"position": [1, 6, -3], "euler": [10, 20, 0]}},
            {"name": "StartCam"}]})";
        TemplateLoader loader;
        LoadResult r = loader.instantiateFromJson(s.scene, *Json::parse(json), "tests/ship");
        ASSERT_TRUE(r.ok());
        ship = r.root->getComponent<CoastGuardShipController>();
        ship->gameController = s.game;
        ship->levelController = s.level;
        s.frame();  // start: the feed's resting places
    }
};

}  // namespace

TEST_F(Ship, HoldingFireGivesTwoShotsASecondEachWithASoftHapticAndAFlash) {
    ServiceHub hub({.dataDir = s.contentDir / "data"});
    ship->activateWeapon(0);
    ParticleSystem* flash = ship->shootFX.get();
    int fired = 0, flashes = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = ship->bulletsPoolCounter;
        flash->stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ship->Shoot({0, 0, 40}, nullptr);
        if (ship->bulletsPoolCounter != before) ++fired;
        flashes += flash->isPlaying() ? 1 : 0;
        s.frame();
    }
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(s.logCount("haptics: Soft"), 2);
    EXPECT_TRUE(ship->isShooting);
}

TEST_F(Ship, AShotWhileReloadingChangesNothingButTheShootingFlag) {
    ship->activateWeapon(0);
    ship->Shoot({0, 0, 40}, nullptr);
    ship->stopShooting();
    const int counter = ship->bulletsPoolCounter;
    const float delay = ship->currentWeaponDelaycounter;
    ship->Shoot({0, 0, 40}, nullptr);
    EXPECT_TRUE(ship->isShooting);
    EXPECT_EQ(ship->bulletsPoolCounter, counter);
    EXPECT_EQ(ship->currentWeaponDelaycounter, delay);
    EXPECT_FALSE(ship->isWeaponReady());
}

TEST_F(Ship, TheModelFollowsWeaponSlotTwoAndTheDamageSlotOnesUpgrades) {
    s.player->weaponLevels[1].damageLevel = 3;
    ship->activateWeapon(1);
    EXPECT_FALSE(ship->gunBase[0]->activeSelf());
    EXPECT_TRUE(ship->gunBase[1]->activeSelf());
    EXPECT_EQ(ship->bulletSpawnPoint->transform().parent(), &ship->gunPole[1]->transform());
    EXPECT_EQ(ship->sleeve1.get(), ship->sleves1[0].get());
    EXPECT_EQ(ship->shootFX->transform().parent(), &ship->bulletSpawnPoint->transform());

    SphereBulletScript* bullet = ship->bulletsPool[0].get();
    ship->Shoot({0, 0, 40}, nullptr);
    s.frames(120);
    ASSERT_FALSE(hits().empty());
    EXPECT_FLOAT_EQ(hits().back().damage, s.game->nomenklatura->returnDamageValueForWeaponLevel(WeaponType::Cannon, 3));
    EXPECT_EQ(bullet->levelController.get(), s.level);
}

TEST_F(Ship, OnlyAMovingShipSailsAndItsCameraMarkPlacesTheMainCamera) {
    GameObject* camObject = s.scene.createObject("MainCamera");
    s.game->mainCamera = camObject->addComponent<Camera>();
    ship->updateCamPosition();
    EXPECT_EQ(camObject->transform().position(), ship->shootCamPosition->transform().position());
    EXPECT_FALSE(ship->isMovingShip());
    ship->showHandsHideBlueMan();
    EXPECT_FALSE(ship->blueManGO->activeSelf());
    EXPECT_TRUE(ship->gunnerHandsGO->activeSelf());
    ship->showBlueManHideHands();
    EXPECT_TRUE(ship->blueManGO->activeSelf());
    EXPECT_FALSE(ship->gunnerHandsGO->activeSelf());
}

}  // namespace rl::test::weapons
