#pragma once
// The shipped game started in-process over a record written beforehand, with the weapon-change screen and the shop
// at hand: taps land where buttons are drawn, videos come from the simulated network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "game/GameControllerScript.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ServiceHub.h"
#include "platform/services/TempDir.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/WeaponCardController.h"

namespace rl::test {

class SpendingGame : public ::testing::Test {
protected:
    using Keys = std::vector<std::pair<std::string, std::string>>;  // texts; whole numbers are stored as ints

    // A player past the tutorial on act 0 level 1 with the given keys over that.
    void boot(const Keys& keys, const std::string& ads = "never") {
        GameSessionOptions o;
        ASSERT_TRUE(dir_.ok());
        o.dataDir = (dir_ / "data").string();  // unique per run: suites of other checkouts may run at once
        o.ads = ads;
        {
            PlayerPrefs store;
            ASSERT_TRUE(store.open(o.dataDir));
            store.setInt("tutorialState", 1);
            store.setInt("level", 1);
            store.setInt("shopFingerCount", 3);  // no hints over the buttons
            store.setInt("shopUpgradeFingerCount", 2);
            for (const auto& [key, value] : keys) {
                const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
                if (number)
                    store.setInt(key, std::stoi(value));
                else
                    store.setString(key, value);
            }
            ASSERT_TRUE(store.flush());
        }
        game = std::make_unique<GameDriver>(o);
        ASSERT_TRUE(game->start());
        game->frames(60);
    }

    void TearDown() override {
        if (game) game->stop();
    }

    GameControllerScript& gc() { return game->controller(); }
    PlayerMC& record() { return *gc().playerMC; }
    ChangeWeaponCanvasController& screen() { return *gc().changeWeaponCanvasController; }
    WeaponCardController& card(int slot) { return *screen().card(slot); }

    // Taps a button where it is drawn; false when it is hidden, covered or not interactable.
    bool tap(Button* button) {
        if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable) return false;
        return game->tap(*button);
    }
    bool tapMenu(const Ref<GameObject>& menuButton) {
        return tap(menuButton ? menuButton->getComponent<Button>() : nullptr);
    }
    void openWeaponScreen() {
        gc().onChangeWeapon();  // the WEAPONS button's handler, also when the button is not offered yet
        game->frames(70);
    }
    void showTab(int slot) {
        while (screen().currentTabIndex < slot) {
            ASSERT_TRUE(tap(screen().rightButton.get()));
            game->frames(15);
        }
    }
    bool moneyShaking() {
        GameObject* bg = gc().mainMenuCanvas->mainMenuMoneyBG.get();
        return bg && Tweens::isTweening(bg->transform());
    }
    void waitForVideo() {
        ASSERT_TRUE(game->runUntil([&] { return gc().advManager->isRewardedVideoAvailable(); }, 10));
    }
    AdOverlay& video() { return ServiceHub::current()->adOverlay(); }

    // The "events" lines of one event name; only readable once the game has stopped (the service buffers).
    std::vector<Json> reported(const std::string& name) {
        game->stop();
        std::vector<Json> out;
        for (const Json& j : game->eventsNamed(name))
            if (j["service"].asString() == "events") out.push_back(j);
        return out;
    }

    TempDir dir_;  // outlives the game
    std::unique_ptr<GameDriver> game;
};

}  // namespace rl::test
