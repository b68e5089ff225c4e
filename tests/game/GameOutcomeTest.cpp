// The game controller's side of a level's end: the money of a won level, what follows the payment, the weapon-slot-1
// meter with its equip buttons, and the failure path with its replays.
#include <climits>
#include <string>

#include "game/GameFlowWorld.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/PropsContainer.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/UnlockPanelController.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl::test::gameflow {
namespace {

class GameOutcome : public GameFlowWorld {
protected:
    // The result screen's money panel, the weapon-unlock meter and the cosmetic unlock panel over a catalogue of
    // four items (positions 2 and 3 can be won).
    void addResultScreen() {
        Scene& scene = shell.engine->scene();
        gc->missionComplete->moneyPanel = scene.createObject("MoneyPanel");
        continueButton = scene.createObject("MoneyContinue")->addComponent<Button>();
        gc->missionComplete->moneyContinueButton = continueButton;
        x3Button = scene.createObject("MoneyX3")->addComponent<Button>();
        gc->missionComplete->moneyX3Button = x3Button;
        // Wired as the scene wires them.
        continueButton->onClick.addListener([this] { gc->onMoneyContinueButton(); });
        x3Button->onClick.addListener([this] { gc->onMoneyX3Button(); });
        x3NotReady = scene.createObject("X3NotReady")->addComponent<Text>();
        x3NotReady->gameObject()->setActive(false);
        gc->missionComplete->moneyX3AdNotReadyLabel = x3NotReady;
        equipNotReady = scene.createObject("EquipNotReady")->addComponent<Text>();
        equipNotReady->gameObject()->setActive(false);
        gc->weaponUnlock->notReadyAdLabel = equipNotReady;
        percents = scene.createObject("Percents")->addComponent<Text>();
        gc->weaponUnlock->weaponUnlockPercentsLabel = percents;
        cannon = scene.createObject("Cannon")->addComponent<Image>();
        gc->weaponUnlock->CannonImage = cannon;
        gc->weaponUnlock->glowAnim1 = scene.createObject("Glow1");
        gc->weaponUnlock->glowAnim2 = scene.createObject("Glow2");
        gc->weaponUnlock->glowAnim1->setActive(false);
        gc->weaponUnlock->glowAnim2->setActive(false);

        props = scene.createObject("Props")->addComponent<PropsContainer>();
        props->unlocks.assign(PropsContainer::catalogueSlots, std::nullopt);
        for (int i = 0; i < 4; ++i)
            props->unlocks[static_cast<size_t>(i)] =
                UnlockSO{i % 2 ? UnlockType::Helmet : UnlockType::Decal, i / 2, "Item" + std::to_string(i), 34};
        gc->propsContainer = props;
        base = scene.createObject("BaseCanvas")->addComponent<BaseCanvasController>();
        gc->baseCanvasController = base;
        GameObject* panelObject = scene.createObject("UnlockPanel");
        panelObject->addComponent<CanvasGroup>();
        unlockPanel = panelObject->addComponent<UnlockPanelController>();
        unlockPanel->gameController = gc;
        base->unlockPanelController = panelObject;
        panelObject->setActive(false);
    }

    // The result screen as the completion sequence leaves it.
    void showResult(int money) {
        gc->levelMoney = money;
        gc->missionComplete->moneyPanel->setActive(true);
        continueButton->gameObject()->setActive(true);
        continueButton->interactable = true;
        x3Button->interactable = true;
    }

    int gains(const std::string& source) {
        int n = 0;
        for (const Json& line : linesOf("events", "currency_gained"))
            if (line["params"]["source"].asString() == source) ++n;
        return n;
    }
    int lastGain() {
        const auto lines = linesOf("events", "currency_gained");
        return lines.empty() ? -1 : lines.back()["params"]["amount"].asInt();
    }
    bool movedOnToNextLevel() {
        return runUntil([&] { return gc->currentLevelIndex == 1 && levelObjectName() == levelName(0, 1); }, 5);
    }
    // Slot 1 opened, so the payment goes on to the cosmetics.
    void bootPastWeapon1(AdFill fill = AdFill::Never) {
        storeBeforeBoot({{"tutorialState", 1}, {"money", 1000}});
        storeTextBeforeBoot("weaponsUnlock", R"({"weaponsUnlockArray":[200,200,0,0]})");
        boot(fill);
        addResultScreen();
        ASSERT_TRUE(launch());
    }

    Button* continueButton = nullptr;
    Button* x3Button = nullptr;
    Text* x3NotReady = nullptr;
    Text* equipNotReady = nullptr;
    Text* percents = nullptr;
    Image* cannon = nullptr;
    PropsContainer* props = nullptr;
    BaseCanvasController* base = nullptr;
    UnlockPanelController* unlockPanel = nullptr;
};

TEST_F(GameOutcome, ContinuePaysTheLevelMoneyOnceSavesItAndGoesOnToTheNextLevel) {
    for (const int money : {0, 73}) {
        SCOPED_TRACE(money);
        // Every cosmetic already full: nothing to show after the payment.
        storeTextBeforeBoot("unlocksProgres",
                            R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":100},)"
                            R"({"progress":200}]})");
        bootPastWeapon1();
        const int before = player->money;
        const int gainsBefore = gains("level_complete");
        showResult(money);
        continueButton->click();
        EXPECT_EQ(player->money, before + money);
        EXPECT_EQ(storedInt("money"), before + money);
        EXPECT_EQ(gains("level_complete"), gainsBefore + 1);
        EXPECT_EQ(lastGain(), money);
        EXPECT_FALSE(continueButton->interactable);
        EXPECT_FALSE(gc->missionComplete->moneyPanel->activeSelf());
        EXPECT_FALSE(continueButton->gameObject()->activeSelf());
        gc->onMoneyContinueButton();  // a second press before the screen goes
        EXPECT_EQ(player->money, before + money);
        EXPECT_FALSE(unlockPanel->gameObject()->activeSelf());
        EXPECT_TRUE(movedOnToNextLevel());
        EXPECT_TRUE(loggedText("Mission complete Button"));
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(GameOutcome, TheTripleMoneyVideoPaysThreeTimesOnItsRewardAndOnceWhenClosedEarly) {
    struct Case {
        bool watched;
        int paid;
        const char* source;
    };
    for (const Case c : {Case{true, 219, "level_complete_x3"}, Case{false, 73, "level_complete"}}) {
        SCOPED_TRACE(c.source);
        storeTextBeforeBoot("unlocksProgres",
                            R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":100},)"
                            R"({"progress":200}]})");
        bootPastWeapon1(AdFill::Always);
        ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
        const int before = player->money;
        const size_t gainsBefore = linesOf("events", "currency_gained").size();
        showResult(73);
        x3Button->click();
        EXPECT_FALSE(x3Button->interactable);
        EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::LevelCompleteX3Money);
        EXPECT_EQ(player->money, before);
        ASSERT_TRUE(runUntil([&] { return shell.hub->adOverlay().visible(); }, 1));
        if (c.watched) {
            shell.hub->adOverlay().watchToEnd();
        } else {
            shell.hub->adOverlay().closeEarly();
        }
        run(0.1);
        EXPECT_EQ(player->money, before + c.paid);
        EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
        EXPECT_EQ(linesOf("events", "currency_gained").size(), gainsBefore + 1);
        EXPECT_EQ(gains(c.source), 1);
        EXPECT_EQ(lastGain(), c.paid);
        EXPECT_TRUE(movedOnToNextLevel());
        EXPECT_EQ(player->money, before + c.paid);
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(GameOutcome, TheTripleMoneyButtonWithoutAVideoFlashesItsLabelAndLeavesContinueAvailable) {
    bootPastWeapon1(AdFill::Never);
    const int before = player->money;
    showResult(40);
    x3Button->click();
    EXPECT_TRUE(x3NotReady->gameObject()->activeSelf());
    EXPECT_NEAR(x3NotReady->color.a, 200.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(x3Button->interactable);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_TRUE(loggedText("RewardedVideoNotReady"));
    run(0.5);
    EXPECT_NEAR(x3NotReady->color.a, 0, 1e-4f);
    EXPECT_EQ(player->money, before);
    EXPECT_TRUE(continueButton->interactable);
    continueButton->click();
    EXPECT_EQ(player->money, before + 40);
}

TEST_F(GameOutcome, ThePaymentAdvancesTheFirstCosmeticBelowFullAndOpensItsPanel) {
    storeTextBeforeBoot("unlocksProgres",
                        R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":100},)"
                        R"({"progress":68}]})");
    bootPastWeapon1();
    showResult(10);
    continueButton->click();
    EXPECT_EQ(player->unlocksProgres.unlocksProgressArray[3].progress, 100);
    EXPECT_TRUE(unlockPanel->gameObject()->activeSelf());
    EXPECT_EQ(unlockPanel->order, 3);
    EXPECT_EQ(unlockPanel->unlockSO.unlockName, "Item3");
    EXPECT_FLOAT_EQ(unlockPanel->continueDelay(), UnlockPanelController::continueDelayWon);
    CanvasGroup* group = unlockPanel->gameObject()->getComponent<CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0, 0.1f);
    run(0.3);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    EXPECT_EQ(gc->currentLevelIndex, 0);  // the panel's continue button leads on
    gc->onMissionCompleteButton();
    EXPECT_TRUE(movedOnToNextLevel());
    EXPECT_FALSE(unlockPanel->gameObject()->activeSelf());  // not left over the next level's menu
}

TEST_F(GameOutcome, TakingTheWonItemForAVideoOwnsItAndGoesOnToTheNextLevel) {
    storeTextBeforeBoot("unlocksProgres",
                        R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":100},)"
                        R"({"progress":68}]})");
    bootPastWeapon1(AdFill::Always);
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
    showResult(10);
    continueButton->click();
    run(1);
    unlockPanel->onRWEquipButton();
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::UseUnlockHelmetFromLevel);
    ASSERT_TRUE(runUntil([&] { return shell.hub->adOverlay().visible(); }, 1));
    shell.hub->adOverlay().watchToEnd();
    EXPECT_TRUE(movedOnToNextLevel());
    EXPECT_EQ(player->unlocksProgres.unlocksProgressArray[3].progress, 200);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    player->unlocksProgres.unlocksProgressArray[3].progress = 0;
    player->loadPrefs();  // the owned item was saved
    EXPECT_EQ(player->unlocksProgres.unlocksProgressArray[3].progress, 200);
}

TEST_F(GameOutcome, WhileWeaponSlotOneIsClosedThePaymentLeavesTheCosmeticsAlone) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    addResultScreen();
    ASSERT_TRUE(launch());
    const auto progress = player->unlocksProgres.unlocksProgressArray;
    showResult(20);
    continueButton->click();
    EXPECT_EQ(player->unlocksProgres.unlocksProgressArray, progress);
    EXPECT_FALSE(unlockPanel->gameObject()->activeSelf());
}

TEST_F(GameOutcome, TheWeaponOneMeterOpensTheSlotOnTheThirdStepAndOnlyForSlotOne) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    addResultScreen();
    auto& entries = player->weaponsUnlock.weaponsUnlockArray;
    gc->increaseWeaponUnlockCount(2);
    EXPECT_EQ(entries[1], 0);
    gc->increaseWeaponUnlockCount(1);
    EXPECT_EQ(entries[1], 35);
    gc->increaseWeaponUnlockCount(1);
    EXPECT_EQ(entries[1], 70);
    EXPECT_FALSE(player->isWeaponOpened(1));
    gc->increaseWeaponUnlockCount(1);
    EXPECT_EQ(entries[1], 200);
    EXPECT_TRUE(player->isWeaponOpened(1));
    PlayerPrefs fresh;
    ASSERT_TRUE(fresh.open(dataDir.string()));
    EXPECT_NE(fresh.getString("weaponsUnlock", "").find("[200,200,0,0]"), std::string::npos);
    EXPECT_FALSE(gc->weaponUnlock->glowAnim1->activeSelf());
    run(0.3);
    EXPECT_TRUE(gc->weaponUnlock->glowAnim1->activeSelf());
    EXPECT_TRUE(gc->weaponUnlock->glowAnim2->activeSelf());
    EXPECT_EQ(gc->weaponUnlock->glowAnim1->transform().localScale(), Vector3::one());
}

TEST_F(GameOutcome, TheWeaponMeterShowsTheCounterCappedAtAHundredAndTruncated) {
    boot();
    addResultScreen();
    struct Case {
        float counter;
        const char* label;
        float fill;
    };
    for (const Case c : {Case{0, "0%", 0}, Case{42.7f, "42%", 0.427f}, Case{150, "100%", 1}}) {
        SCOPED_TRACE(c.label);
        gc->weaponImageUnlockCounter = c.counter;
        gc->updateWeaponUnlockCounter(1);
        EXPECT_EQ(percents->text, c.label);
        EXPECT_NEAR(cannon->fillAmount(), c.fill, 1e-5f);
        EXPECT_LE(gc->weaponImageUnlockCounter, 100);
    }
    percents->text = "unchanged";
    gc->updateWeaponUnlockCounter(3);
    EXPECT_EQ(percents->text, "unchanged");
}

TEST_F(GameOutcome, TheEquipButtonsTakeSlotOneAtOnceOrSlotTwoForAVideo) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot(AdFill::Always);
    addResultScreen();
    ASSERT_TRUE(launch());
    gc->onEquipNewWeapon();
    EXPECT_EQ(player->currentWeaponIndex, 1);
    EXPECT_TRUE(movedOnToNextLevel());
    EXPECT_EQ(storedInt("currentWeaponIndex"), 1);  // saved by the level switch

    ASSERT_TRUE(launch());
    ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
    gc->onEquipNewWeaponByReward();
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::UnlockWeaponFromReward);
    ASSERT_TRUE(runUntil([&] { return shell.hub->adOverlay().visible(); }, 1));
    shell.hub->adOverlay().watchToEnd();
    ASSERT_TRUE(runUntil([&] { return gc->currentLevelIndex == 2; }, 5));
    EXPECT_EQ(player->currentWeaponIndex, 2);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
}

TEST_F(GameOutcome, TheEquipByVideoButtonWithoutAVideoOnlyFlashesItsLabel) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot(AdFill::Never);
    addResultScreen();
    gc->onEquipNewWeaponByReward();
    EXPECT_TRUE(equipNotReady->gameObject()->activeSelf());
    EXPECT_NEAR(equipNotReady->color.a, 200.0f / 255.0f, 1e-6f);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_EQ(player->currentWeaponIndex, 0);
}

TEST_F(GameOutcome, ADestroyedCopterReportsItsFailureWithWholeSecondsAndShowsTheScreenAfterThreeSeconds) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    run(2.5);
    const float started = level()->timeLevelStarted;
    gc->missionFailedCanvas->setActive(false);
    gc->copterDestroyed();
    EXPECT_EQ(gc->gameState, GameState::CopterDestroyed);
    const auto fails = linesOf("events", "level_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["params"]["reason"].asString(), "copter_destroyed");
    EXPECT_EQ(fails[0]["params"]["level"].asInt(), player->overalLevelsCount);
    EXPECT_EQ(fails[0]["params"]["time_spent"].asInt(), static_cast<int>(Time::time() - started));
    EXPECT_TRUE(fails[0]["params"]["time_spent"].isInt());
    run(2.9);
    EXPECT_FALSE(gc->missionFailedCanvas->activeSelf());
    run(0.2);
    EXPECT_TRUE(gc->missionFailedCanvas->activeSelf());
}

TEST_F(GameOutcome, ALostConvoySendsNoFailureEventAndShowsTheScreenAfterTwoSeconds) {
    storeBeforeBoot({{"tutorialState", 1}});
    boot();
    ASSERT_TRUE(launch());
    gc->missionFailedCanvas->setActive(false);
    gc->onLevelFail();
    EXPECT_EQ(gc->gameState, GameState::LevelFail);
    run(1.9);
    EXPECT_FALSE(gc->missionFailedCanvas->activeSelf());
    run(0.2);
    EXPECT_TRUE(gc->missionFailedCanvas->activeSelf());
    EXPECT_TRUE(linesOf("events", "level_fail").empty());
}

TEST_F(GameOutcome, TheVideoReplayNeedsAVideoWhileThePlainReplayAlwaysReplays) {
    struct Case {
        AdFill fill;
        bool useVideoButton;
        bool replays;
    };
    for (const Case c :
         {Case{AdFill::Never, true, false}, Case{AdFill::Always, true, true}, Case{AdFill::Never, false, true}}) {
        SCOPED_TRACE(std::string(adFillText(c.fill)) + (c.useVideoButton ? " video" : " plain"));
        storeBeforeBoot({{"tutorialState", 1}});
        boot(c.fill);
        if (c.fill == AdFill::Always) {
            ASSERT_TRUE(runUntil([&] { return ads->isRewardedVideoAvailable(); }, 5));
        }
        ASSERT_TRUE(launch());
        const size_t startsBefore = linesOf("events", "level_start").size();
        gc->onLevelFail();
        run(2.1);
        ASSERT_TRUE(gc->missionFailedCanvas->activeSelf());
        if (c.useVideoButton) {
            gc->onReplayButton();
            EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
            if (runUntil([&] { return shell.hub->adOverlay().visible(); }, 1)) {
                shell.hub->adOverlay().watchToEnd();
            }
        } else {
            gc->onFailedReplayButton();
        }
        const bool replayed = runUntil([&] { return gc->gameState == GameState::LevelActive; }, 5);
        EXPECT_EQ(replayed, c.replays);
        EXPECT_EQ(gc->currentLevelIndex, 0);
        if (c.replays) {
            ASSERT_TRUE(launch());
            EXPECT_EQ(linesOf("events", "level_start").size(), startsBefore + 1);
        } else {
            EXPECT_TRUE(gc->missionFailedCanvas->activeSelf());
        }
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(GameOutcome, AWonLevelsPayAndItsStepReachTheStoreInOneFlushSoARestartNeverPaysItTwice) {
    storeTextBeforeBoot("unlocksProgres",
                        R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":100},)"
                        R"({"progress":200}]})");
    bootPastWeapon1();
    const int before = player->money;
    showResult(73);
    continueButton->click();
    // The process ends here, before the level switch: the store already holds the pay and the next level.
    EXPECT_EQ(storedInt("money"), before + 73);
    EXPECT_EQ(storedInt("act"), 0);
    EXPECT_EQ(storedInt("level"), 1);
    EXPECT_EQ(gc->currentLevelIndex, 0);  // the player still sees the won level's result screen
    boot();
    EXPECT_EQ(gc->currentLevelIndex, 1);
    EXPECT_EQ(levelObjectName(), levelName(0, 1));
    EXPECT_EQ(player->money, before + 73);
}

TEST_F(GameOutcome, MoneyStopsAtTheLargestAmountInsteadOfWrapping) {
    struct Case {
        int stored, pay, expected;
    };
    for (const Case& c : {Case{INT_MAX - 50, 73, INT_MAX}, Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX - 73, 73, INT_MAX},
                          Case{100, 73, 173}}) {
        SCOPED_TRACE(c.stored);
        storeBeforeBoot({{"tutorialState", 1}, {"money", c.stored}});
        storeTextBeforeBoot("weaponsUnlock", R"({"weaponsUnlockArray":[200,200,0,0]})");
        boot();
        addResultScreen();
        ASSERT_TRUE(launch());
        showResult(c.pay);
        continueButton->click();
        EXPECT_EQ(player->money, c.expected);
        EXPECT_EQ(storedInt("money"), c.expected);
        shutdown();
        std::filesystem::remove_all(dataDir);
    }
}

}  // namespace
}  // namespace rl::test::gameflow
