// The rating prompt comes after the sixth level, on the main menu and never over a result screen; the built-in
// player answers it and plays on.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/InGameReviewDialog.h"
#include "platform/services/ServiceHub.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/WeaponUnlockPanel.h"

using namespace rl;
using namespace rl::test;

namespace {

// A result screen of any kind is up: mission complete (with its money and unlock panels) or mission failed.
std::string resultScreenShown(GameControllerScript& gc) {
    auto shown = [](GameObject* o) { return o && o->activeInHierarchy(); };
    if (shown(gc.missionComplete->missionCompleteCanvas.get())) return "mission complete";
    if (shown(gc.missionFailedCanvas.get())) return "mission failed";
    if (shown(gc.weaponUnlock->UnlockWeaponPanel.get())) return "weapon unlock";
    const BaseCanvasController* base = gc.baseCanvasController.get();
    if (base && shown(base->unlockPanelController.get())) return "unlock panel";
    return "";
}

}  // namespace

TEST(RatingPrompt, AfterTheSixthLevelItOpensOnTheMenuNeverOverAResultScreenAndThePlayerAnswersIt) {
    GameSessionOptions options;
    options.dataDir = freshDir("rating-prompt");
    options.ads = "never";
    {
        // Five levels behind: the next start is the sixth.
        PlayerPrefs store;
        ASSERT_TRUE(store.open(options.dataDir));
        store.setInt("tutorialState", 1);
        store.setInt("act", 0);
        store.setInt("level", 0);
        store.setInt("overalLevelsCount", 5);
        ASSERT_TRUE(store.flush());
    }
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});
    ServiceHub* hub = ServiceHub::current();
    ASSERT_NE(hub, nullptr);

    bool seen = false;
    for (int frame = 0; frame < 60 * 300 && player.ratingsAnswered() == 0; ++frame) {
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
        if (!hub->reviewDialog().visible()) continue;
        seen = true;
        const std::string under = resultScreenShown(game.controller());
        ASSERT_EQ(under, "") << "the rating prompt covers the " << under << " screen";
    }
    ASSERT_TRUE(seen) << "no rating prompt after the sixth level; levels won " << player.levelsWon();
    EXPECT_EQ(player.levelsWon(), 1);
    EXPECT_EQ(player.ratingsAnswered(), 1);
    EXPECT_FALSE(hub->reviewDialog().visible());
    EXPECT_EQ(game.controller().gameState, GameState::LevelActive);
    game.stop();
}
