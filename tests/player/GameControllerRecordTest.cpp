#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/TypeInfo.h"
#include "platform/locale/LocalDateTime.h"
#include "platform/time/Time.h"
#include "player/PlayerWorld.h"
#include "services/StatisticManager.h"

using namespace rl;
using namespace rl::test;

using GameControllerState = PlayerWorld;

TEST_F(GameControllerState, FieldsAreRegisteredInDeclarationOrderWithTheirDefaults) {
    std::vector<std::string> names;
    for (const FieldInfo& f : GameControllerScript::staticType().ownFields())
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"acts",
                                               "tutorialAct",
                                               "bonusLevelPaths",
                                               "currentActIndex",
                                               "currentLevelIndex",
                                               "tutorialState",
                                               "currentActController",
                                               "gameState",
                                               "propsContainer",
                                               "nomenklatura",
                                               "playerMC",
                                               "statisticManager",
                                               "showEditorCanvas",
                                               "editorCanvas",
                                               "dsSlider",
                                               "baseCanvasController",
                                               "startGameCanvas",
                                               "tutorialStartGameCanvas",
                                               "mainMenuCanvas",
                                               "LinearProgressUI",
                                               "TutorialCanvas",
                                               "missionFailedCanvas",
                                               "changeWeaponCanvasController",
                                               "missionCompleteCanvas",
                                               "deathIcon",
                                               "deathCounter",
                                               "moneyCounter",
                                               "continueButton",
                                               "replayButton",
                                               "clearOnImage",
                                               "clearOnImageCentral",
                                               "fadeImage",
                                               "missionCaption",
                                               "titleImage",
                                               "BGGlow",
                                               "Sparkles",
                                               "Shevron",
                                               "StarsBG",
                                               "star1",
                                               "star2",
                                               "star3",
                                               "moneyPanel",
                                               "moneyValue",
                                               "moneyIcon",
                                               "moneyContinueButton",
                                               "moneyX3Button",
                                               "moneyX3AdNotReadyLabel",
                                               "freeMoneyAdNotReadyLabel",
                                               "freeMoneyButton",
                                               "UnlockWeaponPanel",
                                               "EquipWeaponButton",
                                               "EquipWeaponRewardButton",
                                               "CannonImageBG",
                                               "CannonImage",
                                               "LaserImageBG",
                                               "LaserImage",
                                               "weaponUnlockBGGlowImage",
                                               "weaponUnlockPercentsLabel",
                                               "cannonNameLabel",
                                               "laserNameLabel",
                                               "glowAnim1",
                                               "glowAnim2",
                                               "notReadyAdLabel",
                                               "notReadyAdLabelBonusLevel",
                                               "fingerCanvas",
                                               "startCamera",
                                               "mainCamera",
                                               "baseMainCamPosition",
                                               "baseStartCamPosition",
                                               "copterDestroyCameraPosition",
                                               "backViewCameraPos",
                                               "mainGO",
                                               "copterObject",
                                               "focalPointObject",
                                               "copterDeathEndPosition",
                                               "TransitionCanvas",
                                               "TransitionCanvasBlackFocal",
                                               "menuCanvas",
                                               "soundOff",
                                               "soundOn",
                                               "vibroOff",
                                               "vibroOn",
                                               "linkAddressLabel",
                                               "colorBlindValue",
                                               "screenShakeValue",
                                               "reducedFlashesValue",
                                               "autoFireValue",
                                               "textScaleValue",
                                               "hitMarksValue",
                                               "levelProgressMenu",
                                               "AirstrikeCanvas",
                                               "AirstrikeFillImage",
                                               "AirstrikeAdIcon",
                                               "AirstrikeStrikeIcon",
                                               "AirstrikeStrikeBWIcon",
                                               "AirstrikeHintImage",
                                               "airstrikeCounter",
                                               "adNotReadyLabel",
                                               "useTestLevel",
                                               "testLevel",
                                               "airstrikeUnlocked",
                                               "weaponImageUnlockCounter",
                                               "startGameCounts",
                                               "daysSinceInstall",
                                               "adsViewed",
                                               "ret1EventWasSend",
                                               "copters",
                                               "secomdCopterUnlockedPosition",
                                               "weaponDescriptions",
                                               "advManager",
                                               "KillLabelPrefab",
                                               "isAistrikeButtonPressed",
                                               "levelMoney",
                                               "oldTimeScale",
                                               "oldCamPos",
                                               "oldCamRot",
                                               "currentRewardedAdContext",
                                               "currentRewardAdContext_indexValue",
                                               "airstrikeFillCounter",
                                               "airstrikesAvailable"}));
    const GameControllerScript fresh;
    EXPECT_EQ(fresh.daysSinceInstall, -1);
    EXPECT_EQ(fresh.oldTimeScale, 1);
    EXPECT_EQ(fresh.currentRewardAdContext_indexValue, -1);
    EXPECT_EQ(fresh.currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_EQ(controller().gameState, GameState::Loading);
}

TEST_F(GameControllerState, EnumerationsAreNumberedInTheirListedOrder) {
    EXPECT_EQ(enumNames(RewardedAdContext{}).size(), 16u);
    EXPECT_EQ(static_cast<int>(RewardedAdContext::UseUnlockHelmetFromShop), 14);
    EXPECT_EQ(enumName(RewardedAdContext::UnlockRandomDecalFromShop), "UnlockRandomDecalFromShop");
    EXPECT_EQ(static_cast<int>(WeaponType::Cannon22), 6);
    EXPECT_EQ(static_cast<int>(WeaponType::SideRockets), 7);
    EXPECT_EQ(static_cast<int>(StageState::Airstrike), 10);
    EXPECT_EQ(enumName(GameState::LevelFail), "LevelFail");
    EXPECT_EQ(enumName(WeaponLevelTaype::Accuracity), "Accuracity");
    EXPECT_EQ(static_cast<int>(UnlockType::Helmet), 4);
    EXPECT_EQ(enumName(AdType::Rewarded), "Rewarded");
}

// Handlers that leave play running again: time scale 1 with the matching physics step.
struct ResumeCase {
    const char* name;
    void (GameControllerScript::*handler)();
    bool clearsIndex;
};

class GameControllerResume : public PlayerWorld, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(GameControllerResume, RestoresTheTimeScaleAndPhysicsStepAndClearsTheContext) {
    Time::setTimeScale(0);
    Time::setFixedDeltaTime(0);
    controller().currentRewardedAdContext = RewardedAdContext::RearmAirstrikeFromGame;
    controller().currentRewardAdContext_indexValue = 3;
    (controller().*GetParam().handler)();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_EQ(controller().currentRewardAdContext_indexValue, GetParam().clearsIndex ? -1 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, GameControllerResume,
    ::testing::Values(ResumeCase{"reset", &GameControllerScript::resetCurrentRewardedAdContext, true},
                      ResumeCase{"airstrikeFail", &GameControllerScript::onAirStrikeRWFail, false},
                      ResumeCase{"unlockFromLevel", &GameControllerScript::onUseUnlockFromLevel, true},
                      ResumeCase{"unlockFromShop", &GameControllerScript::onUseUnlockFromShop, true}),
    [](const auto& p) { return std::string(p.param.name); });

using GameControllerRewards = PlayerWorld;

TEST_F(GameControllerRewards, TheRearmRewardRestartsPlayWithOneAirstrike) {
    Time::setTimeScale(0);
    controller().airstrikeFillCounter = 0.3f;
    controller().onRearmAirstrikeFromGameRecieved();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(controller().airstrikeFillCounter, 1);
    EXPECT_EQ(controller().airstrikesAvailable, 1);
}

TEST_F(GameControllerRewards, LevelMoneyIsPaidOnceOrThreeTimesAndSaved) {
    struct Case {
        void (GameControllerScript::*handler)();
        int paid;
        bool clearsContext;
    };
    for (const Case& c : {Case{&GameControllerScript::onMoneyContinueButton, 73, false},
                          Case{&GameControllerScript::onMoneyX3RewardRecieved, 219, true},
                          Case{&GameControllerScript::onMoneyX3Dismissed, 73, true}}) {
        player().money = 100;
        controller().levelMoney = 73;
        controller().currentRewardedAdContext = RewardedAdContext::LevelCompleteX3Money;
        (controller().*c.handler)();
        EXPECT_EQ(player().money, 100 + c.paid);
        EXPECT_EQ(prefs->getInt("money"), 100 + c.paid);
        EXPECT_EQ(controller().currentRewardedAdContext == RewardedAdContext::None, c.clearsContext);
    }
}

TEST_F(GameControllerRewards, FreeMoneyPaysTheTableValueAndTheGainIsCountedBeforeTheSave) {
    StatisticManager* stats = world->scene.createObject("Stats")->addComponent<StatisticManager>();
    stats->gameController = &controller();
    controller().statisticManager = stats;
    player().money = 10;
    controller().currentRewardedAdContext = RewardedAdContext::AddFreeMoney;
    controller().onAddFreeMoneyRewardRecieved();
    EXPECT_EQ(player().money, 410);
    EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_EQ(player().currencyGainCount, 1);
    EXPECT_EQ(prefs->getInt("currencyGainCount"), 1);
    EXPECT_EQ(prefs->getInt("money"), 410);
}

TEST_F(GameControllerRewards, AWeaponUnlockEquipsTheSlotAndChargesItsPrice) {
    player().money = 1000;
    controller().currentRewardedAdContext = RewardedAdContext::UnlockWeapon3;
    controller().onWeaponUnlock(3, 0);  // a video unlock is free
    EXPECT_EQ(player().currentWeaponIndex, 3);
    EXPECT_EQ(player().returnWeaponCurrentUnlockValue(3), 200);
    EXPECT_EQ(player().money, 1000);
    EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
    controller().onWeaponUnlock(1, 1000);
    EXPECT_EQ(player().currentWeaponIndex, 1);
    EXPECT_EQ(player().money, 0);
    EXPECT_EQ(prefs->getString("weaponsUnlock"), R"({"weaponsUnlockArray":[200,200,0,200]})");
    EXPECT_EQ(prefs->getInt("currentWeaponIndex"), 1);
}

TEST_F(GameControllerRewards, TheEquipRewardsEquipSlotTwoWithoutUnlockingIt) {
    for (auto handler : {&GameControllerScript::onEquipNewWeaponByRewardRecieved,
                         &GameControllerScript::onEquipNewWeaponFromShopRecieved}) {
        player().currentWeaponIndex = 0;
        controller().currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromShop;
        (controller().*handler)();
        EXPECT_EQ(player().currentWeaponIndex, 2);
        EXPECT_EQ(player().returnWeaponCurrentUnlockValue(2), 0);
        EXPECT_EQ(prefs->getInt("currentWeaponIndex"), 2);
        EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
    }
}

TEST_F(GameControllerRewards, DismissalsClearOnlyTheContext) {
    for (auto handler :
         {&GameControllerScript::defaultWeaponUnlockDismiss, &GameControllerScript::onAddFreeMoneyDissmised}) {
        player().money = 5;
        controller().currentRewardedAdContext = RewardedAdContext::UnlockWeapon2;
        (controller().*handler)();
        EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
        EXPECT_EQ(player().money, 5);
    }
}

TEST_F(GameControllerRewards, AShopVideoOwnsTheItemOfItsTypeEvenWhenNumbersAreShared) {
    world->setCatalogue(
        {{UnlockType::Decal, 0}, {UnlockType::Helmet, 0}, {UnlockType::Decal, 1}, {UnlockType::Helmet, 1}});
    controller().currentRewardedAdContext = RewardedAdContext::UseUnlockHelmetFromShop;
    controller().currentRewardAdContext_indexValue = 1;
    controller().onUseUnlockFromShop();
    EXPECT_EQ(player().returnProgressForUnlock(3), 200);
    EXPECT_EQ(player().returnProgressForUnlock(2), 0);
    EXPECT_EQ(
        prefs->getString("unlocksProgres")
            .rfind(R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":0},{"progress":200},)", 0),
        0u);

    controller().currentRewardedAdContext = RewardedAdContext::UseUnlockDecalFromShop;
    controller().currentRewardAdContext_indexValue = 1;
    controller().onUseUnlockFromShop();
    EXPECT_EQ(player().returnProgressForUnlock(2), 200);
}

TEST_F(GameControllerRewards, AShopVideoForAnItemTheCatalogueLacksWritesNothing) {
    world->setCatalogue({{UnlockType::Decal, 0}, {UnlockType::Helmet, 0}});
    controller().currentRewardedAdContext = RewardedAdContext::UseUnlockDecalFromShop;
    controller().currentRewardAdContext_indexValue = 7;
    const auto before = player().unlocksProgres;
    controller().onUseUnlockFromShop();
    EXPECT_EQ(player().unlocksProgres, before);
    EXPECT_TRUE(loggedAt(LogLevel::Error, "no Decal with index 7"));
    EXPECT_EQ(controller().currentRewardedAdContext, RewardedAdContext::None);
}

using GameControllerDaysSinceInstall = PlayerWorld;

TEST_F(GameControllerDaysSinceInstall, WholeDaysSinceTheStoredMomentOrZero) {
    EXPECT_EQ(controller().returnDaysSinceInastall(), 0);  // no key yet
    const std::int64_t now = LocalDateTime::nowSeconds();
    for (const auto& [ago, days] : std::vector<std::pair<std::int64_t, int>>{
             {60, 0}, {86400 + 60, 1}, {3 * 86400 + 3600, 3}, {2 * 86400 - 60, 1}}) {
        prefs->setString("DateInitialized", LocalDateTime::toText(now - ago));
        EXPECT_EQ(controller().returnDaysSinceInastall(), days) << ago;
    }
}

TEST_F(GameControllerDaysSinceInstall, AnUnreadableTextCountsAsZeroDaysAndIsLogged) {
    prefs->setString("DateInitialized", "Dienstag, 3. Märzember");
    EXPECT_EQ(controller().returnDaysSinceInastall(), 0);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "DateInitialized"));
    EXPECT_EQ(prefs->getString("DateInitialized"), "Dienstag, 3. Märzember");  // rewriting is the install check's
}
