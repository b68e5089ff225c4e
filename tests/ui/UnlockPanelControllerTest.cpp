// The cosmetic unlock panel: the fill from the old to the new progress, the won item's name and take button, and
// when the result screen's continue button comes back.
#include <string>

#include "game/GameControllerScript.h"
#include "platform/ui/Button.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/UiWorld.h"
#include "ui/UnlockPanelController.h"

namespace rl::test {
namespace {

class UnlockPanel : public UiWorld {
protected:
    UnlockPanel() {
        GameObject* root = canvas();
        gc = scene().createObject("GameController")->addComponent<GameControllerScript>();
        next = element(root, "Continue")->addComponent<Button>();
        next->transform().setLocalScale(Vector3::zero());
        gc->missionComplete->continueButton = next;
        gc->missionComplete->Shevron = element(root, "Shevron");
        gc->missionComplete->BGGlow = image(root, "BGGlow");
        gc->missionComplete->Sparkles = image(root, "Sparkles");

        panel = element(root, "UnlockPanel")->addComponent<UnlockPanelController>();
        panel->gameController = gc;
        panel->UnlockImage = image(root, "Picture");
        panel->UnlockImageBG = image(root, "Silhouette");
        panel->unlockPercentsLabel = text(root, "Percents");
        panel->EquipUnlockRewardButton = element(root, "Take");
        panel->EquipUnlockButton = element(root, "Equip");
        panel->unlockNameLabel = element(root, "Name");
        name = panel->unlockNameLabel->addComponent<Text>();
        panel->weaponUnlockBGGlowImage = image(root, "Glow");
        panel->glowAnim1 = element(root, "Ring1");
        panel->glowAnim2 = element(root, "Ring2");
        panel->notReadyAdLabel = text(root, "NotReady");
        panel->notReadyAdLabel->gameObject()->setActive(false);
        item = UnlockSO{UnlockType::Decal, 3, "Tiger stripes", 34, "tiger_locked", "tiger"};
    }

    GameControllerScript* gc = nullptr;
    Button* next = nullptr;
    UnlockPanelController* panel = nullptr;
    Text* name = nullptr;
    UnlockSO item;
};

TEST_F(UnlockPanel, AFullMeterShowsTheNameAndTheTakeButtonAndDelaysContinueLonger) {
    struct Case {
        float start, end;
        bool won;
        const char* finalLabel;
        float continueDelay;
    };
    for (const Case c : {Case{0.68f, 1.0f, true, "100%", 0.55f}, Case{0, 0.34f, false, "34%", 0.3f}}) {
        SCOPED_TRACE(c.finalLabel);
        next->transform().setLocalScale(Vector3::zero());
        panel->Init(4, &item, c.start, c.end);
        EXPECT_EQ(panel->order, 4);
        EXPECT_EQ(panel->unlockSO, item);
        EXPECT_EQ(panel->UnlockImage->sprite, "tiger");
        EXPECT_EQ(panel->UnlockImageBG->sprite, "tiger_locked");
        EXPECT_EQ(panel->unlockPercentsLabel->text, std::to_string(static_cast<int>(c.start * 100 + 0.5f)) + "%");
        EXPECT_NEAR(panel->UnlockImage->fillAmount(), c.start, 1e-6f);
        EXPECT_FALSE(panel->EquipUnlockRewardButton->activeSelf());
        EXPECT_FLOAT_EQ(panel->continueDelay(), c.continueDelay);
        run(c.continueDelay - 0.05);
        EXPECT_EQ(next->transform().localScale(), Vector3::zero());  // not before its delay
        run(0.6);
        EXPECT_EQ(panel->unlockPercentsLabel->text, c.finalLabel);
        EXPECT_NEAR(panel->UnlockImage->fillAmount(), c.end, 1e-5f);
        EXPECT_NEAR(panel->UnlockImage->color.a, 1, 1e-5f);
        EXPECT_EQ(panel->unlockNameLabel->activeSelf(), c.won);
        EXPECT_EQ(panel->EquipUnlockRewardButton->activeSelf(), c.won);
        EXPECT_EQ(panel->glowAnim1->activeSelf(), c.won);
        EXPECT_FALSE(panel->EquipUnlockButton->activeSelf());
        EXPECT_NEAR(next->transform().localScale().x, 1, 1e-4f);
        if (c.won) {
            EXPECT_EQ(name->text, "Tiger stripes");
        }
    }
}

TEST_F(UnlockPanel, TheLabelNeverShowsMoreThanAHundredPercent) {
    panel->Init(2, &item, 1, 1);
    run(0.5);
    EXPECT_EQ(panel->unlockPercentsLabel->text, "100%");
    panel->updateUnlockCounterUI(1.3f);
    EXPECT_EQ(panel->unlockPercentsLabel->text, "100%");
    EXPECT_NEAR(panel->UnlockImage->fillAmount(), 1, 1e-6f);
}

TEST_F(UnlockPanel, TakingTheItemWithoutAVideoOnlyFlashesTheNotReadyLabel) {
    panel->Init(2, &item, 0.68f, 1);
    run(1);
    panel->onRWEquipButton();
    Text* label = panel->notReadyAdLabel.get();
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_NEAR(label->color.a, 200.0f / 255.0f, 1e-6f);
    EXPECT_EQ(gc->currentRewardedAdContext, RewardedAdContext::None);
    EXPECT_TRUE(loggedAt(LogLevel::Info, "RewardedVideoNotReady"));
    run(0.5);
    EXPECT_NEAR(label->color.a, 0, 1e-4f);
}

}  // namespace
}  // namespace rl::test
