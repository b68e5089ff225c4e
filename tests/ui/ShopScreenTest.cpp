// The shop in the shipped game: tiles drawn from the cosmetic progress, items taken for a video (in the shop or on a
// level's unlock panel) owned and worn by both copters, the random-decal button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/graphics/Renderer.h"
#include "player/PropsContainer.h"
#include "ui/BaseCanvasController.h"
#include "ui/ShopCanvasController.h"
#include "ui/ShopPanelController.h"
#include "ui/ShopTabController.h"
#include "ui/SpendingGame.h"
#include "ui/UnlockPanelController.h"
#include "weapons/CopterScript.h"

using namespace rl;
using namespace rl::test;

namespace {

// Progress by catalogue position; the rest 0. The shipped catalogue alternates decals and helmets from position 0.
std::string progress(std::vector<int> values) {
    values.resize(20, 0);
    std::string text = "{\"unlocksProgressArray\":[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::string("{\"progress\":") + std::to_string(values[i]) + "}";
    return text + "]}";
}

}  // namespace

class ShopScreen : public SpendingGame {
protected:
    ShopCanvasController& shop() { return *gc().shopCanvas(); }
    ShopTabController& tab(UnlockType type) { return *shop().returnTabForUnlockType(type); }
    ShopPanelController& tile(UnlockType type, int i) { return *tab(type).decalPanels[static_cast<size_t>(i)]; }
    void openShop() {
        ASSERT_TRUE(tapMenu(gc().mainMenuCanvas->shopMainButton));
        game->frames(70);
    }
    // What each copter wears: its fuselage's texture and the helmet shown.
    void expectWorn(int decal, int helmet) {
        for (const Ref<GameObject>& c : gc().copters) {
            CopterScript* copter = c->getComponent<CopterScript>();
            Renderer* body = copter->decalsGO->getComponent<Renderer>();
            EXPECT_EQ(body->material().mainTexture, "decal_" + std::to_string(decal)) << c->name();
            for (size_t h = 0; h < copter->helmetsGO.size(); ++h)
                EXPECT_EQ(copter->helmetsGO[h]->activeSelf(), static_cast<int>(h) == helmet) << c->name() << h;
        }
    }
};

TEST_F(ShopScreen, TilesShowLockedReadyOwnedAndInUseAndOnlyOwnedTilesCanBeWorn) {
    // Decal 1 (position 2) ready, helmet 1 (position 3) owned, decal 2 (position 4) filling.
    boot({{"unlocksProgres", progress({200, 200, 100, 200, 68})}});
    ASSERT_TRUE(record().isShopAvailable());
    openShop();
    ASSERT_TRUE(shop().gameObject()->activeInHierarchy());
    EXPECT_FALSE(gc().startGameCanvas->activeInHierarchy());
    EXPECT_EQ(shop().activeTabType, UnlockType::Decal);

    struct Expect {
        UnlockType type;
        int index;
        bool locked, ready, owned, selected;
    };
    for (const Expect& e : {Expect{UnlockType::Decal, 0, false, false, true, true},
                            Expect{UnlockType::Decal, 1, false, true, false, false},
                            Expect{UnlockType::Decal, 2, true, false, false, false},
                            Expect{UnlockType::Helmet, 0, false, false, true, true},
                            Expect{UnlockType::Helmet, 1, false, false, true, false}}) {
        SCOPED_TRACE(enumName(e.type) + " " + std::to_string(e.index));
        ShopPanelController& t = tile(e.type, e.index);
        EXPECT_EQ(t.lockedImage->gameObject()->activeSelf(), e.locked);
        EXPECT_EQ(t.unlockButton->activeSelf(), e.ready);
        EXPECT_EQ(t.isReadyToUnlock, e.ready);
        EXPECT_EQ(t.isOpen, e.owned);
        EXPECT_EQ(t.selectImage->activeSelf(), e.selected);
    }
    // The shipped catalogue has ten decals: the last two of twelve tiles stay empty frames.
    EXPECT_FALSE(tile(UnlockType::Decal, 11).currentSO.has_value());
    EXPECT_TRUE(tile(UnlockType::Decal, 11).emptyImage->activeSelf());

    // A locked tile ignores taps; an owned one is worn by both copters and highlighted.
    ASSERT_TRUE(tap(tile(UnlockType::Decal, 2).tapButton.get()));
    EXPECT_EQ(record().currentDecalsIndex, 0);
    ASSERT_TRUE(tap(game->buttonCalling("onHelmetsTabButtn")));
    game->frames(20);
    EXPECT_EQ(shop().activeTabType, UnlockType::Helmet);
    EXPECT_FALSE(tab(UnlockType::Decal).gameObject()->activeSelf());
    ASSERT_TRUE(tap(tile(UnlockType::Helmet, 1).tapButton.get()));
    EXPECT_EQ(record().currentHelmetIndex, 1);
    EXPECT_TRUE(tile(UnlockType::Helmet, 1).selectImage->activeSelf());
    EXPECT_FALSE(tile(UnlockType::Helmet, 0).selectImage->activeSelf());
    expectWorn(0, 1);

    ASSERT_TRUE(tap(game->buttonCalling("onShopCloseButton")));
    game->frames(60);
    EXPECT_FALSE(shop().gameObject()->activeInHierarchy());
    EXPECT_TRUE(gc().startGameCanvas->activeInHierarchy());
    EXPECT_TRUE(gc().mainMenuCanvas->changeWeaponMainButton->activeSelf());
    game->stop();
    PlayerPrefs store;
    ASSERT_TRUE(store.open(game->dataDir()));
    EXPECT_EQ(store.getInt("currentHelmetIndex", -1), 1);
}

TEST_F(ShopScreen, AHelmetTakenForAVideoIsTheHelmetsOwnEntryNotTheDecalWithTheSameNumber) {
    // Decal 1 at position 2 and helmet 1 at position 3 are both ready.
    boot({{"unlocksProgres", progress({200, 200, 100, 100})}}, "always");
    waitForVideo();
    openShop();
    shop().onHelmetsTabButtn();
    game->frames(20);
    ASSERT_TRUE(tap(tile(UnlockType::Helmet, 1).unlockButton->getComponent<Button>()));
    ASSERT_TRUE(video().visible());
    video().watchToEnd();
    game->frames(5);
    EXPECT_EQ(record().returnProgressForUnlock(3), 200);
    EXPECT_EQ(record().returnProgressForUnlock(2), 100);
    EXPECT_EQ(record().currentHelmetIndex, 1);
    EXPECT_TRUE(tile(UnlockType::Helmet, 1).isOpen);
    EXPECT_TRUE(tile(UnlockType::Helmet, 1).selectImage->activeSelf());
    EXPECT_TRUE(shop().gameObject()->activeInHierarchy());  // the shop stays open
    expectWorn(0, 1);
}

TEST_F(ShopScreen, AClosedVideoLeavesTheItemReady) {
    boot({{"unlocksProgres", progress({200, 200, 100})}}, "always");
    waitForVideo();
    openShop();
    ASSERT_TRUE(tap(tile(UnlockType::Decal, 1).unlockButton->getComponent<Button>()));
    video().closeEarly();
    game->frames(5);
    EXPECT_EQ(record().returnProgressForUnlock(2), 100);
    EXPECT_EQ(record().currentDecalsIndex, 0);
    EXPECT_EQ(gc().currentRewardAdContext_indexValue, -1);
    expectWorn(0, 0);
}

TEST_F(ShopScreen, AnItemTakenOnTheLevelsUnlockPanelIsOwnedWornAndTheNextLevelFollows) {
    boot({{"unlocksProgres", progress({200, 200, 200, 0, 100})}});
    UnlockPanelController* panel =
        gc().baseCanvasController->unlockPanelController->getComponent<UnlockPanelController>();
    panel->gameObject()->setActive(true);
    panel->Init(4, gc().propsContainer->unlockAt(4), 0.68f, 1);  // decal 2 has just filled
    gc().currentRewardedAdContext = RewardedAdContext::UseUnlockDecalFromLevel;
    gc().onUseUnlockFromLevel();  // what the ad manager calls when that video pays
    EXPECT_EQ(record().returnProgressForUnlock(4), 200);
    EXPECT_EQ(record().currentDecalsIndex, 2);
    expectWorn(2, 0);
    EXPECT_TRUE(tile(UnlockType::Decal, 2).selectImage->activeSelf());
    const int level = gc().currentLevelIndex;
    ASSERT_TRUE(game->runUntil([&] { return gc().currentLevelIndex != level; }, 5));
}

TEST_F(ShopScreen, TheRandomDecalButtonGrantsADecalNotOwnedAndGoesForGoodWhenNoneIsLeft) {
    // Every decal but decal 9 (position 18) is ready or owned.
    std::vector<int> p(20, 0);
    for (int i = 0; i < 20; ++i)
        p[static_cast<size_t>(i)] = i < 2 ? 200 : (i % 2 == 0 ? 100 : 0);
    p[18] = 0;
    boot({{"unlocksProgres", progress(p)}}, "always");
    waitForVideo();
    openShop();
    Button* random = tab(UnlockType::Decal).UnlockRanodmButton.get();
    ASSERT_TRUE(random->gameObject()->activeInHierarchy());
    ASSERT_TRUE(tap(random));
    EXPECT_EQ(gc().currentRewardAdContext_indexValue, 9);  // the only decal still below 100
    video().watchToEnd();
    game->frames(5);
    EXPECT_EQ(record().returnProgressForUnlock(18), 200);
    EXPECT_EQ(record().currentDecalsIndex, 9);
    expectWorn(9, 0);
    EXPECT_FALSE(random->gameObject()->activeSelf());

    record().unlocksProgres.unlocksProgressArray[18].progress = 0;  // even a decal below 100 again
    shop().updateUI();
    EXPECT_FALSE(random->gameObject()->activeSelf());
}

TEST_F(ShopScreen, ReopenedWhileTheCameraFliesBackTheShopStillReturnsToTheMenuView) {
    boot({{"unlocksProgres", progress({200, 200, 100})}});
    const Vector3 menuPosition = gc().startCamera->transform().position();
    openShop();
    EXPECT_GT((gc().startCamera->transform().position() - menuPosition).magnitude(), 1);
    ASSERT_TRUE(tap(game->buttonCalling("onShopCloseButton")));
    game->frames(12);  // the SHOP button is back before the camera
    ASSERT_TRUE(tapMenu(gc().mainMenuCanvas->shopMainButton));
    game->frames(70);
    ASSERT_TRUE(tap(game->buttonCalling("onShopCloseButton")));
    game->frames(60);
    EXPECT_LT((gc().startCamera->transform().position() - menuPosition).magnitude(), 1e-3);
}
