// The main menu's ways into spending: the copter switch and the weapon-change screen that opens by itself after a
// level, each leaving a usable menu.
#include <gtest/gtest.h>

#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "ui/SpendingGame.h"
#include "weapons/CopterScript.h"

using namespace rl;
using namespace rl::test;

class MenuSpending : public SpendingGame {};

TEST_F(MenuSpending, TheCopterSwitchSwapsCoptersAndASecondSwitchSwapsBack) {
    boot({});
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(tapMenu(gc().mainMenuCanvas->changeCopterMainButton));
        // While the copters fly the menu's buttons rest and the start screen is away.
        EXPECT_FALSE(gc().startGameCanvas->activeInHierarchy());
        EXPECT_FALSE(gc().mainMenuCanvas->changeWeaponMainButton->getComponent<Button>()->interactable);
        game->frames(90);
        EXPECT_EQ(record().currentCopterIndex, expected);
        GameObject* chosen = gc().copters[static_cast<size_t>(expected)].get();
        EXPECT_EQ(gc().copterObject.get(), chosen);
        EXPECT_TRUE(gc().startGameCanvas->activeInHierarchy());
        EXPECT_TRUE(gc().mainMenuCanvas->changeCopterMainButton->getComponent<Button>()->interactable);
        CopterScript* copter = chosen->getComponent<CopterScript>();
        EXPECT_EQ(gc().currentLevelController()->currentCopterScript.get(), copter);
        ASSERT_TRUE(copter->currentWeapon);
        EXPECT_TRUE(copter->currentWeapon->gameObject()->activeInHierarchy());
        EXPECT_TRUE(copter->gunnerGO->activeSelf());
        EXPECT_FALSE(
            gc().copters[static_cast<size_t>(1 - expected)]->getComponent<CopterScript>()->gunnerGO->activeSelf());
        game->frames(30);  // the other copter reaches its parking place
        EXPECT_NEAR((chosen->transform().position() - gc().mainGO->transform().position()).magnitude(), 0, 1e-3);
    }
    game->stop();
    PlayerPrefs store;
    ASSERT_TRUE(store.open(game->dataDir()));
    EXPECT_EQ(store.getInt("currentCopter", -1), 0);
}

TEST_F(MenuSpending, TheWeaponScreenThatOpensByItselfAfterALevelClosesToAMenuWithItsLevelStrip) {
    // Slot 1 open, the hint done, an even level count to come and a speed step affordable.
    boot({{"money", "400"},
          {"weaponsUnlock", "{\"weaponsUnlockArray\":[200,200,0,0]}"},
          {"shopFingerCount", "2"},
          {"overalLevelsCount", "3"}});
    record().overalLevelsCount = 4;  // as the level start would have raised it
    gc().switchToNextLevel();        // what the result screen's continue leads to
    game->frames(90);
    ASSERT_TRUE(gc().changeWeaponCanvasController->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gc().LinearProgressUI->activeInHierarchy());
    EXPECT_FALSE(gc().levelProgressMenu->activeInHierarchy());

    ASSERT_TRUE(tap(gc().changeWeaponCanvasController->closeButton.get()));
    game->frames(90);
    EXPECT_FALSE(gc().changeWeaponCanvasController->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gc().startGameCanvas->activeInHierarchy());
    EXPECT_TRUE(gc().LinearProgressUI->activeInHierarchy());
    EXPECT_TRUE(gc().mainMenuCanvas->changeWeaponMainButton->activeSelf());
    EXPECT_NE(game->buttonCalling("onStartButton"), nullptr);
    // The start camera is back where the menu had it.
    EXPECT_NEAR((gc().startCamera->transform().position() - gc().oldCamPos).magnitude(), 0, 1e-3);
}

TEST_F(MenuSpending, PlayPressedWhileTheCameraStillFliesBackLaunchesFromTheMenuPose) {
    boot({{"weaponsUnlock", "{\"weaponsUnlockArray\":[200,200,0,0]}"}});
    const Vector3 menuPosition = gc().startCamera->transform().position();
    gc().onChangeWeapon();
    game->frames(70);
    ASSERT_TRUE(tap(gc().changeWeaponCanvasController->closeButton.get()));
    game->frames(6);
    gc().onStartButton();  // the start screen is back at once, before the camera
    EXPECT_LT((gc().startCamera->transform().position() - menuPosition).magnitude(), 1e-3);
    EXPECT_FALSE(gc().changeWeaponCanvasController->gameObject()->activeSelf());
    EXPECT_TRUE(game->runUntil([&] { return gc().gameState == GameState::LevelStarted; }, 10));
}
