/*
 * Chooses how the built-in player spends money between levels, one button at a time.
 * AutoPlayer::beforeFrame calls nextTap, which works out which menu screen is up, hands the choice
 * to that screen's method and returns the button to tap. Purchases are not remembered between
 * calls: each call reads the player's record, the price tables and the panels again, so a tap that
 * changed nothing is simply chosen again. What does last is the visit: flags for a finished shop
 * or weapon screen, a tap count that bounds the spending, and a countdown that lets the menu come
 * to rest.
 */
#include "app/AutoSpender.h"

#include "game/GameControllerScript.h"
#include "platform/ui/Button.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "services/AdvManager.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ShopCanvasController.h"
#include "ui/ShopPanelController.h"
#include "ui/ShopTabController.h"
#include "ui/WeaponCardController.h"

namespace rl {

namespace {

// weaponPurchase passes this through its int `what`; weaponScreenTap turns it into a button on the
// slot's card, with Damage as the fall-through case.
enum Purchase { Unlock, LevelUp, Speed, Damage };

Button* buttonOn(const Ref<GameObject>& object) {
    return object ? object->getComponent<Button>() : nullptr;
}

// The newest item of a type the player owns (the highest own number), or -1.
int newestOwned(const PlayerMC& record, const PropsContainer& catalogue, UnlockType type) {
    int newest = -1;
    for (const UnlockSO* item : catalogue.returnUnlocksSO(type)) {
        // The position finds the item's progress in the record, while item->index is its number
        // within the type. A progress of 200 counts as owned here; shopHasWork looks for 100, an
        // item a video can unlock.
        const int position = catalogue.returnIndexForUnlock(*item);
        if (position >= 0 && record.returnProgressForUnlock(position) == 200 && item->index > newest)
            newest = item->index;
    }
    return newest;
}

}  // namespace

// Null passes straight through, so callers can hand over a lookup that found nothing.
Button* AutoSpender::usable(Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->interactable ? button : nullptr;
}

bool AutoSpender::onMainMenu() const {
    return controller_.gameState == GameState::LevelActive && controller_.startGameCanvas &&
           controller_.startGameCanvas->activeInHierarchy();
}

// A weapon screen still active once the main menu is back does not count as open; nextTap treats
// it as closing.
bool AutoSpender::weaponScreenOpen() const {
    ChangeWeaponCanvasController* screen = controller_.changeWeaponCanvasController.get();
    return screen && screen->gameObject()->activeInHierarchy() && !onMainMenu();
}

bool AutoSpender::shopOpen() const {
    ShopCanvasController* shop = controller_.shopCanvas();
    return shop && shop->gameObject()->activeInHierarchy() && !onMainMenu();
}

// With hold set the caller must tap nothing this frame. Null without hold lets it go on to its own
// continue button, which may start the next level.
Button* AutoSpender::nextTap(bool& hold) {
    // Nothing is tapped before the game has set itself up: a tap then would land on a menu not yet drawn.
    hold = controller_.gameState == GameState::Loading || controller_.gameState == GameState::LevelLoad;
    // Also the guard for weaponPurchase and shopHasWork, which dereference playerMC unchecked.
    if (controller_.gameState != GameState::LevelActive || !controller_.playerMC) {
        visiting_ = false;  // the next menu is a new visit
        return nullptr;
    }
    if (!visiting_) {
        visiting_ = true;
        weaponsDone_ = shopDone_ = false;
        taps_ = 0;
        // Counts calls, not frames: beforeFrame does not get here during its tap cooldown, so this
        // wait comes on top of it.
        settle_ = settleFrames;
    }
    Button* b = nullptr;
    if (weaponScreenOpen()) {
        b = weaponScreenTap();
    } else if (shopOpen()) {
        b = shopTap();
    } else if (onMainMenu()) {
        ChangeWeaponCanvasController* screen = controller_.changeWeaponCanvasController.get();
        ShopCanvasController* shop = controller_.shopCanvas();
        const bool closing =
            (screen && screen->gameObject()->activeInHierarchy()) || (shop && shop->gameObject()->activeInHierarchy());
        // Reloaded on each call while a screen is still going away, so the countdown really starts
        // once it is gone.
        if (closing) settle_ = settleFrames;
        if (settle_ > 0) {
            --settle_;
            hold = true;
            return nullptr;
        }
        b = menuTap();
        if (b) settle_ = settleFrames;  // whatever it opens or switches, the menu is looked at again after
    }
    // Counted when offered, not when the tap lands: beforeFrame ignores the result of tap() here,
    // so a covered button uses up the budget too.
    if (b) ++taps_;
    return b;
}

// --- the main menu -----------------------------------------------------------------------------------------------

Button* AutoSpender::menuTap() {
    MainMenuCanvasController* menu = controller_.mainMenuCanvas.get();
    if (!menu || taps_ >= tapsPerVisit) return nullptr;
    int slot = 0, what = 0;
    // shopHasWork can stay true after the shop was visited, for example when no decal is owned
    // (-1) but the record's index is 0. shopDone_ keeps the shop from being reopened for it.
    if (!shopDone_ && shopHasWork())
        if (Button* shop = usable(buttonOn(menu->shopMainButton))) return shop;
    if (!weaponsDone_ && weaponPurchase(slot, what))
        if (Button* weapons = usable(buttonOn(menu->changeWeaponMainButton))) return weapons;
    // nextTap does not reset this flag with the others, so the copter is switched once, not once
    // per visit.
    if (!copterSwitched_)
        if (Button* copter = usable(buttonOn(menu->changeCopterMainButton))) {
            copterSwitched_ = true;
            return copter;
        }
    return nullptr;
}

// --- the weapon-change screen ------------------------------------------------------------------------------------

bool AutoSpender::weaponPurchase(int& slot, int& what) const {
    const PlayerMC& record = *controller_.playerMC;
    const Nomenklatura* tables = controller_.nomenklatura.get();
    if (!tables) return false;
    // The first closed slot right after an open one: with 0 and 1 open and 2 closed, it is 2. It
    // stays -1 when there is none.
    int offered = -1;
    for (int s = 1; s < PlayerMC::weaponSlots && offered < 0; ++s)
        if (!record.isWeaponOpened(s) && record.isWeaponOpened(s - 1)) offered = s;
    const int unlockPrice =
        offered > 0 ? tables->returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(offered)) : 0;
    if (offered > 0 && record.money >= unlockPrice) {
        slot = offered;
        what = Unlock;
        return true;
    }
    const int equipped = record.currentWeaponIndex;
    if (equipped < 0 || equipped >= PlayerMC::weaponSlots || !record.isWeaponOpened(equipped)) return false;
    const int weaponLevel = record.returnWeaponLevel(equipped);
    if (record.isCurrentLevelMaxValues(equipped) && weaponLevel < tables->returnWeaponMaxLevel(equipped) &&
        record.money >= tables->returnWeaponLevelUpPrice(equipped, weaponLevel)) {
        slot = equipped;
        what = LevelUp;
        return true;
    }
    // Saving up for a weapon that is nearly affordable beats a small upgrade now.
    const int reserve = offered > 0 && unlockPrice <= record.money + savingMargin ? unlockPrice : 0;
    // Upgrade levels run on across weapon levels: with 5 per level, the cap is 5 at weapon level 0
    // and 15 at level 2.
    const int cap = tables->returnWeaponCharacteristicMaxPerLevel() * (1 + weaponLevel);
    const WeaponLevels& levels = record.weaponLevels[static_cast<size_t>(equipped)];
    const WeaponType type = PlayerMC::returnWeaponTypeForIndex(equipped);
    int best = -1, bestPrice = 0;
    for (int w : {Speed, Damage}) {
        const int level = w == Speed ? levels.speedLevel : levels.damageLevel;
        const int price = tables->returnUpgradePriceForWeaponLevel(type, level);
        if (level >= cap || record.money - price < reserve) continue;
        // On equal prices Speed wins, being tried first.
        if (best < 0 || price < bestPrice) {
            best = w;
            bestPrice = price;
        }
    }
    if (best < 0) return false;
    slot = equipped;
    what = best;
    return true;
}

Button* AutoSpender::weaponScreenTap() {
    ChangeWeaponCanvasController& screen = *controller_.changeWeaponCanvasController;
    int slot = 0, what = 0;
    if (taps_ < tapsPerVisit && weaponPurchase(slot, what)) {
        // One arrow tap per call; the target slot is worked out afresh next time. From tab 1 to
        // slot 3 takes two steps right.
        if (slot != screen.currentTabIndex)
            return usable(slot < screen.currentTabIndex ? screen.leftButton.get() : screen.rightButton.get());
        if (WeaponCardController* card = screen.card(slot)) {
            Button* b = what == Unlock    ? card->buyButton.get()
                        : what == LevelUp ? card->LevelUpButton.get()
                        : what == Speed   ? card->speedButton.get()
                                          : card->damageButton.get();
            if (Button* ready = usable(b)) return ready;
        }
        return nullptr;  // the card is still sliding in or redrawing
    }
    // Nothing left to buy, or the tap budget is spent. The flag stops menuTap from opening this
    // screen again during the visit.
    weaponsDone_ = true;
    return usable(screen.closeButton.get());
}

// --- the shop ----------------------------------------------------------------------------------------------------

bool AutoSpender::shopHasWork() const {
    const PlayerMC& record = *controller_.playerMC;
    const PropsContainer* catalogue = controller_.propsContainer.get();
    if (!catalogue || !record.isShopAvailable()) return false;
    const AdvManager* ads = controller_.advManager.get();
    const bool video = ads && ads->isRewardedVideoAvailable();
    for (int p = 2; p < catalogue->firstEmptySlot(); ++p)
        if (video && record.returnProgressForUnlock(p) == 100) return true;
    // Owning something newer than what is worn is work too: newest helmet 3 with 1 worn gives
    // true.
    return newestOwned(record, *catalogue, UnlockType::Decal) != record.currentDecalsIndex ||
           newestOwned(record, *catalogue, UnlockType::Helmet) != record.currentHelmetIndex;
}

// A panel a video can unlock is returned at once with take set. Otherwise the open panel with the
// highest index is returned, unless it is already selected: with 1 and 4 open and 1 selected, that
// is 4.
ShopPanelController* AutoSpender::tabWork(ShopTabController& tab, bool& take) const {
    const AdvManager* ads = controller_.advManager.get();
    const bool video = ads && ads->isRewardedVideoAvailable();
    ShopPanelController* newest = nullptr;
    for (const Ref<ShopPanelController>& p : tab.decalPanels) {
        ShopPanelController* panel = p.get();
        if (!panel || !panel->currentSO) continue;
        if (panel->isReadyToUnlock && video) {
            take = true;
            return panel;
        }
        if (panel->isOpen && (!newest || panel->index > newest->index)) newest = panel;
    }
    take = false;
    return newest && newest->index != tab.selectedIndex ? newest : nullptr;
}

// The first button with an exactly matching method name decides; if it is not usable the result is
// null. The shop canvas must exist, as shopOpen has checked for shopTap.
Button* AutoSpender::shopButtonCalling(const char* method) const {
    for (Button* b : controller_.shopCanvas()->gameObject()->getComponentsInChildren<Button>())
        for (const auto& call : b->onClick.persistentCalls)
            if (call.method == method) return usable(b);
    return nullptr;
}

Button* AutoSpender::shopTap() {
    ShopCanvasController& shop = *controller_.shopCanvas();
    if (taps_ < tapsPerVisit) {
        bool take = false;
        if (ShopTabController* active = shop.returnTabForUnlockType(shop.activeTabType))
            if (ShopPanelController* panel = tabWork(*active, take))
                return usable(take ? buttonOn(panel->unlockButton) : panel->tapButton.get());
        // Work on another tab only leads to switching there; a later call finds that tab active
        // and taps its panel. The take value set here is not used.
        for (const Ref<ShopTabController>& t : shop.tabs)
            if (ShopTabController* tab = t.get();
                tab && tab->tabUnlockType != shop.activeTabType && tabWork(*tab, take))
                return shopButtonCalling(tab->tabUnlockType == UnlockType::Helmet ? "onHelmetsTabButtn"
                                                                                  : "onDecalTabButton");
    }
    shopDone_ = true;
    return shopButtonCalling("onShopCloseButton");
}

}  // namespace rl
