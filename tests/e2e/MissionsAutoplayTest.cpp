// The built-in player on the shipped campaign with videos always ready: it takes the bonus boat mission the main
// menu offers, wins it from the ship's gun without moving the campaign on, and wins the first back-view level with
// the copter's side rockets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "level/LevelController.h"
#include "player/PlayerMC.h"
#include "weapons/CopterScript.h"
#include "weapons/SideRocketsWeaponController.h"

using namespace rl;
using namespace rl::test;

TEST(MissionsAutoplay, TheBonusBoatLevelKeepsTheCampaignPlaceAndTheBackViewLevelFiresSideRockets) {
    GameSessionOptions o;
    o.dataDir = freshDir("missions-autoplay");
    o.ads = "always";
    GameDriver game(o);
    ASSERT_TRUE(game.start());
    GameControllerScript& gc = game.controller();
    AutoPlayer player(game.engine(), [](const std::string&) {});

    struct Place {
        int act, level, count;
    };
    Place beforeBoat{-1, -1, -1};
    bool boatWon = false, backViewWon = false;
    int sideRocketShots = 0, lastPoolCounter = -1;
    Place afterBoat{-1, -1, -1};
    size_t seen = 0;
    // At most 12 minutes of play; the run stops once both levels are won.
    for (int frame = 0; frame < 60 * 720 && !(boatWon && backViewWon); ++frame) {
        LevelController* level = gc.currentLevelController();
        // Where the campaign stood on the menu that offered the bonus.
        if (level && level->levelType != LevelType::Boat && !boatWon)
            beforeBoat = {gc.currentActIndex, gc.currentLevelIndex, gc.playerMC->overalLevelsCount};
        if (level && level->levelType == LevelType::BackView && level->levelState == LevelState::Active) {
            CopterScript* copter = level->currentCopterScript.get();
            auto* pods = copter ? dynamic_cast<SideRocketsWeaponController*>(copter->currentWeapon.get()) : nullptr;
            if (pods && lastPoolCounter >= 0 && pods->bulletsPoolCounter != lastPoolCounter) ++sideRocketShots;
            if (pods) lastPoolCounter = pods->bulletsPoolCounter;
        }
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
        for (; seen < player.results().size(); ++seen) {
            const AutoPlayer::LevelResult& r = player.results()[seen];
            EXPECT_TRUE(r.won) << AutoPlayer::lineFor(r);
            EXPECT_LE(r.seconds, 180) << AutoPlayer::lineFor(r);
            if (r.levelType == LevelType::Boat) {
                boatWon = r.won;
                afterBoat = {gc.currentActIndex, gc.currentLevelIndex, gc.playerMC->overalLevelsCount};
            }
            if (r.levelType == LevelType::BackView) backViewWon = r.won;
        }
    }
    ASSERT_TRUE(boatWon) << "no bonus boat level was offered and won";
    EXPECT_EQ(afterBoat.act, beforeBoat.act);
    EXPECT_EQ(afterBoat.level, beforeBoat.level);
    EXPECT_EQ(afterBoat.count, beforeBoat.count) << "a bonus level is no campaign level";
    EXPECT_EQ(gc.playerMC->nextBonusLevelIndex, 1);
    ASSERT_TRUE(backViewWon);
    EXPECT_GT(sideRocketShots, 5);
    game.stop();
}
