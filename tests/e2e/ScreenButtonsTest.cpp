// Through a whole level and its result screens, no button is ever drawn over another: a screen that closes takes
// all of its buttons with it, so a tap on what the player sees reaches what the player sees.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AutoPlayer.h"
#include "e2e/GameDriver.h"
#include "e2e/RunProcess.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiLayout.h"
#include "ui/BaseCanvasController.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/WeaponUnlockPanel.h"

using namespace rl;
using namespace rl::test;

namespace {

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

bool sameCalls(const Button& a, const Button& b) {
    const auto& x = a.onClick.persistentCalls;
    const auto& y = b.onClick.persistentCalls;
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].method != y[i].method) return false;
    return true;
}

// "covering over covered" for the first active button whose centre a tap would give to another button.
std::string buttonOverAnother(Scene& scene) {
    const UiEventSystem* events = UiEventSystem::current();
    if (!events) return "";
    const Rect screen({0, 0}, Canvas::screenSize());
    for (GameObject* o : scene.allObjects()) {
        auto* b = o->getComponent<Button>();
        if (!b || !o->activeInHierarchy() || !b->interactable) continue;
        const Rect bounds = UiLayout::frameOf(*o).screenBounds();
        if (bounds.width < 1 || bounds.height < 1) continue;  // popping in from nothing
        const Vector2 centre = bounds.center();
        if (!screen.contains(centre)) continue;
        GameObject* hit = events->handlerObjectAt(centre);
        Button* over = hit && hit != o ? hit->getComponent<Button>() : nullptr;
        // Two buttons that do the same (the menu's and the HUD's settings button) may share a place.
        if (over && !sameCalls(*over, *b)) return pathOf(*hit) + " over " + pathOf(*o);
    }
    return "";
}

}  // namespace

TEST(ScreenButtons, NoButtonOfAClosedScreenStaysOverTheNextScreenThroughALevelsResultScreens) {
    GameSessionOptions options;
    options.dataDir = freshDir("screen-buttons");
    options.ads = "never";
    {
        // Past the first levels: the tripled reward is offered and the cosmetic unlock panel follows the money.
        PlayerPrefs store;
        ASSERT_TRUE(store.open(options.dataDir));
        store.setInt("tutorialState", 1);
        store.setInt("act", 0);
        store.setInt("level", 0);
        store.setInt("overalLevelsCount", 3);
        store.setInt("isWeapon1Unlocked", 1);
        // The next cosmetic one step from full: this level fills it, and the panel offers CLAIM and NO THANKS.
        std::string progress = R"({"unlocksProgressArray":[{"progress":200},{"progress":200},{"progress":99})";
        for (int i = 3; i < 20; ++i)
            progress += R"(,{"progress":0})";
        store.setString("unlocksProgres", progress + "]}");
        ASSERT_TRUE(store.flush());
    }
    GameDriver game(options);
    ASSERT_TRUE(game.start());
    AutoPlayer player(game.engine(), [](const std::string&) {});

    std::set<std::string> screens;
    for (int frame = 0; frame < 60 * 300 && !(player.levelsWon() == 1 && player.lastWinConfirmed()); ++frame) {
        player.beforeFrame();
        game.frames(1);
        player.afterFrame();
        if (game.controller().gameState == GameState::LevelStarted &&
            !(game.controller().missionComplete->missionCompleteCanvas &&
              game.controller().missionComplete->missionCompleteCanvas->activeSelf()))
            continue;
        const BaseCanvasController* base = game.controller().baseCanvasController.get();
        if (GameObject* panel = base ? base->unlockPanelController.get() : nullptr; panel && panel->activeInHierarchy())
            screens.insert(game.buttonCalling("onRWEquipButton") ? "unlock panel with its claim" : "unlock panel");
        if (Button* x3 = game.controller().missionComplete->moneyX3Button.get();
            x3 && x3->gameObject()->activeInHierarchy())
            screens.insert("money x3");
        const std::string fault = buttonOverAnother(game.engine().scene());
        ASSERT_EQ(fault, "") << "on frame " << frame;
    }
    ASSERT_EQ(player.levelsWon(), 1);
    EXPECT_TRUE(player.lastWinConfirmed());
    // The screens this is about were on the way.
    EXPECT_EQ(screens, (std::set<std::string>{"money x3", "unlock panel", "unlock panel with its claim"}));
    game.stop();
}
