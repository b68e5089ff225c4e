// The weapon-slot-1 unlock meter, the equip buttons of the weapon-unlock panel, the weapon-change screen's camera
// move, weapon unlocks and level-ups, and the copter switch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/CarrierScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "services/AdvManager.h"
#include "services/StatisticManager.h"
#include "ui/ChangeWeaponCanvasController.h"
#include "ui/FingerCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ScreenEffects.h"
#include "ui/WeaponCardController.h"
#include "ui/WeaponUnlockPanel.h"

namespace rl {

using namespace gamecontroller;

// --- weapon-slot-1 unlock meter -------------------------------------------------------------------------------

void GameControllerScript::increaseWeaponUnlockCount(int unlockedWeaponIndex) {
    PlayerMC* record = playerMC.get();
    // Only slot 1 fills up through this meter; a call for another slot is ignored.
    if (unlockedWeaponIndex != 1 || !record || !nomenklatura) return;
    auto& entries = record->weaponsUnlock.weaponsUnlockArray;
    // Entry 1 must exist before it is touched below.
    if (entries.size() < 2) return;
    // From 80, an increase of 10 gives 90 and the method ends on the next line. An increase of 30
    // gives 110, which is replaced by 200, saved and celebrated.
    entries[1] += nomenklatura->returnWeapon1UnlockLevelIncrease();
    if (entries[1] < 100) return;  // saved with the next save of the record
    // A fixed value well above the threshold, whatever the sum was, so the overshoot is not kept.
    entries[1] = 200;
    record->savePrefs();
    weaponUnlock->showUnlockGlow();
    // The method is started by its name, so renaming showGlowRings means changing this string too.
    // The rings follow the glow 0.05 seconds later.
    if (Scheduler* s = scheduler()) s->invoke(this, "showGlowRings", 0.05f);
}

// The cap is written back to the member, not just to the drawn value. A counter of 130 is drawn as
// 100 and continues from 100.
void GameControllerScript::updateWeaponUnlockCounter(int weaponIndex) {
    if (weaponImageUnlockCounter > 100) weaponImageUnlockCounter = 100;
    weaponUnlock->drawMeter(weaponIndex, weaponImageUnlockCounter);
}

void GameControllerScript::showGlowRings() {
    weaponUnlock->showGlowRings();
}

// --- equip buttons of the weapon-unlock panel ---------------------------------------------------------------------

void GameControllerScript::onEquipNewWeapon() {
    if (!playerMC) return;
    // Slot 1 is fixed here because it is the one that increaseWeaponUnlockCount fills.
    playerMC->currentWeaponIndex = 1;
    activateWeapon(1, playerMC->returnWeaponLevel(1));
    onMissionCompleteButton();  // the level switch saves the choice
}

// Nothing is unlocked here. The button only records what the video is for and starts it; without a
// video the panel flashes its notice and the ad context stays as it was.
void GameControllerScript::onEquipNewWeaponByReward() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        // Set before the video starts, so the reward finds its purpose whenever it arrives.
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromReward;
        ads->showRewardedOnUnlockWeaponFromReward();
        return;
    }
    weaponUnlock->flashNotReady();
    Log::info("RewardedVideoNotReady");
}

// Differs from onEquipNewWeaponByReward in the context it sets, which lets the reward tell the
// shop's offer from the panel's.
void GameControllerScript::onEquipNewWeaponFromShop() {
    if (AdvManager* ads = advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        currentRewardedAdContext = RewardedAdContext::UnlockWeaponFromShop;
        ads->showRewardedOnUnlockWeaponFromShop();
        return;
    }
    weaponUnlock->flashNotReady();
}

// --- weapon-change screen --------------------------------------------------------------------------------------

CopterScript* GameControllerScript::currentCopterScript() const {
    return copterOf(copterObject.get());
}

// Keeps the camera's pose and flies it to the marker in one second. If the player reopens a screen
// 0.3 seconds into the 0.75 second flight back, the camera is between two poses; that pose is not
// kept and the earlier one stays.
void GameControllerScript::moveStartCameraTo(GameObject* marker) {
    Camera* cam = startCamera.get();
    if (!cam) return;
    Transform& t = cam->transform();
    // Opened again while the camera still flies back: the pose kept from the menu stays the one to return to.
    if (!Tweens::isTweening(t)) {
        // Stored before the marker is checked, so moveStartCameraBack has a valid pose to return
        // to even when the camera never left.
        oldCamPos = t.position();
        oldCamRot = t.eulerAngles();
    }
    if (!marker) return;  // a level without a deck keeps the menu view
    // Stops an earlier flight that would pull the camera against the new one. It has to come after
    // the isTweening test, which would otherwise never see that flight.
    Tweens::kill(&t);
    Tweens::moveTo(t, marker->transform().position(), 1);
    Tweens::rotateTo(t, marker->transform().eulerAngles(), 1);
}

// Flies back to the pose kept by moveStartCameraTo, which must have run first. The screen stays
// visible during the flight and is switched off at its end.
void GameControllerScript::moveStartCameraBack(GameObject* screen) {
    Camera* cam = startCamera.get();
    // The callback runs 0.75 seconds later and the screen may be gone by then, so it holds a Ref
    // and checks it instead of a bare pointer.
    Ref<GameObject> hide(screen);
    if (!cam) {
        if (screen) screen->setActive(false);
        return;
    }
    Transform& t = cam->transform();
    Tweens::kill(&t);
    Tweens::moveTo(t, oldCamPos, 0.75f);
    // Move and turn last equally long, so one completion callback on the turn is enough for both.
    Tweens::rotateTo(t, oldCamRot, 0.75f)->onComplete([hide] {
        if (GameObject* s = hide.get()) s->setActive(false);
    });
}

void GameControllerScript::hideMainMenuSideButtons() {
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) {
        menu->changeWeaponButtonVisible(false, false, 0);
        menu->changeCopterButtonVisible(false, false, 0);
        menu->changeShopButtonVisible(false, false, 0);
    }
}

// The weapon button always returns, while the shop and copter buttons depend on what the record
// has unlocked. Without a record none of them is shown.
void GameControllerScript::showMainMenuSideButtons(float weaponDelay, float shopDelay, float copterDelay) {
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    PlayerMC* record = playerMC.get();
    if (!menu || !record) return;
    menu->changeWeaponButtonVisible(true, true, weaponDelay);
    menu->changeShopButtonVisible(record->isShopAvailable(), true, shopDelay);
    menu->changeCopterButtonVisible(record->isMoreCoptersUnlocked(), true, copterDelay);
}

// Opens the weapon screen from the menu; onChangeWeaponOK is the way back. After the screen is up,
// the rest deals with the hand hints and the current weapon's look.
void GameControllerScript::onChangeWeapon() {
    LevelController* level = currentLevelController();
    CarrierScript* deck = level ? level->carrierScript.get() : nullptr;
    moveStartCameraTo(deck ? deck->CameraWeaponChangePosition.get() : nullptr);
    setActive(LinearProgressUI, false);
    hideMainMenuSideButtons();
    setActive(startGameCanvas, false);
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get()) {
        screen->gameObject()->setActive(true);
        // Passes -1 instead of a slot, as no single weapon was changed; the level-up and upgrade
        // paths pass theirs.
        screen->updateAllTabsUI(-1);
    } else {
        // Without the screen the menu that opened it must stay usable.
        Log::error("GameControllerScript.changeWeaponCanvasController: not set; the menu stays");
        setActive(startGameCanvas, true);
        actualiseLinearProgressUI();
        return;
    }
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->hideBonusLevelsButtons();
    PlayerMC* record = playerMC.get();
    FingerCanvasController* finger = fingerCanvas.get();
    if (!record) return;
    if (finger && finger->isFingerActive) {
        record->shopFingerCount = 2;
        record->savePrefs();
        // The hand that pointed at the menu is taken down before the upgrade hint below uses the
        // same hand again.
        finger->deactivateFinger(false);
    }
    // Counts 0 and 1 pass and become 1 and 2, so this hint is shown twice at most. The count is
    // saved before the hand appears.
    if (record->shopUpgradeFingerCount <= 1 && finger) {
        record->shopUpgradeFingerCount += 1;
        record->savePrefs();
        // The canvas can be used without a check here: the branch for a missing one has already
        // returned.
        WeaponCardController* card0 = changeWeaponCanvasController->card(0);
        Button* speed = card0 ? card0->speedButton.get() : nullptr;
        RectTransform* rect = speed ? speed->gameObject()->getComponent<RectTransform>() : nullptr;
        const Vector2 at = rect ? rect->position() : Vector2{};
        const auto w = static_cast<float>(Screen::width());
        const auto h = static_cast<float>(Screen::height());
        // Offsets are again shares of the screen. At 1000 by 2000 the hand goes from (200, -100)
        // to (300, -200), measured from the first card's speed button.
        finger->activateFinger(0.1f, at + Vector2{0.2f * w, -0.05f * h}, at + Vector2{0.3f * w, -0.1f * h}, 1, 0);
    }
    if (record->currentWeaponIndex == 2)
        if (CopterScript* c = currentCopterScript())
            if (WeaponController* weapon = c->currentWeapon.get())
                if (GameObject* sleeve = weapon->sleeve5.get()) sleeve->setActive(false);
}

// Closes what onChangeWeapon opened. The screen itself is switched off by the camera move, once
// the flight is over.
void GameControllerScript::onChangeWeaponOK() {
    moveStartCameraBack(changeWeaponCanvasController ? changeWeaponCanvasController->gameObject() : nullptr);
    // The delays lie close to the camera's 0.75 second flight, so the side buttons come in as the
    // menu view is reached.
    showMainMenuSideButtons(0.7f, 0.72f, 0.75f);
    setActive(startGameCanvas, true);
    setActive(LinearProgressUI, true);
    actualiseLinearProgressUI();
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseBonusLevelButtons();
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(true);
}

// --- unlocks and the level-up -----------------------------------------------------------------------------------

void GameControllerScript::moneyWeaponUnlock(int i) {
    PlayerMC* record = playerMC.get();
    // Slot 0 is refused along with slots past the end, so only slots from 1 up can be bought.
    if (!record || !nomenklatura || i < 1 || i >= PlayerMC::weaponSlots) return;
    // A second tap on a card that was just paid for must not pay again.
    if (record->isWeaponOpened(i)) return;
    // Prices are kept by weapon type, so the slot is converted first.
    const int price = nomenklatura->returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(i));
    // Having exactly the price is enough: 500 with a price of 500 goes through and leaves 0.
    if (record->money < price) {
        shakeMainMoney();
        return;
    }
    // No money is taken here; onWeaponUnlock subtracts the price that was checked above.
    onWeaponUnlock(i, price);
}

// Starts the video for one weapon slot. The slot is carried by the ad context, so each slot that
// can be won needs its own entry in the table and a matching upper bound in the check.
void GameControllerScript::onAdUnlockWeaponButton(int i) {
    AdvManager* ads = advManager.get();
    if (ads && ads->isRewardedVideoAvailable()) {
        static constexpr RewardedAdContext contexts[] = {
            RewardedAdContext::UnlockWeapon1, RewardedAdContext::UnlockWeapon2, RewardedAdContext::UnlockWeapon3};
        if (i < 1 || i > 3) return;
        // The table starts at slot 1, hence the minus one: slot 2 reads entry 1, UnlockWeapon2.
        // The range check above must stay ahead of this line.
        currentRewardedAdContext = contexts[i - 1];
        ads->showRewardWeaponUnlock(i);
        return;
    }
    if (WeaponCardController* card = changeWeaponCanvasController ? changeWeaponCanvasController->card(i) : nullptr) {
        // Makes the button usable again, so the player can try once more when a video is ready.
        if (Button* button = card->unlockAdButton.get()) button->interactable = true;
        ScreenEffects::flashLabel(card->adNotAvailableLabel.get(), {0.75f, 0.2f, 2, Ease::Unset});
    }
    Log::info("RewardedVideoNotReady");
}

// Opens the weapon, equips it and charges for it. It does not compare the price with the money, so
// the caller must have done that, as moneyWeaponUnlock does. The ad context is cleared first, even
// when the slot is then refused.
void GameControllerScript::onWeaponUnlock(int index, int price) {
    currentRewardedAdContext = RewardedAdContext::None;
    PlayerMC* record = playerMC.get();
    if (!record || index < 0 || index >= PlayerMC::weaponSlots) return;
    record->currentWeaponIndex = index;
    // Has to precede activateWeapon, which is given the level that the record reports after the
    // unlock.
    record->unlockWeapon(index);
    activateWeapon(index, record->returnWeaponLevel(index));
    // The display needs both ends of the change: with 1200 and a price of 500 it counts from 1200
    // to 700.
    const int old = record->money;
    record->money -= price;
    countMoneyDisplay(old, record->money);
    if (statisticManager)
        statisticManager->sendCurrensySpendEvent("weapon_unlock", "weapon_" + std::to_string(index), price, 1);
    // One save after all changes, so the weapon and the payment for it reach the stored record
    // together.
    record->savePrefs();
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get()) screen->updateAllTabsUI(-1);
}

// Raises an owned weapon by one level for money. Unlike an unlock it leaves the equipped weapon
// alone, so a weapon that is not in use can be improved too.
void GameControllerScript::onWeaponLevelUp(int index) {
    PlayerMC* record = playerMC.get();
    if (!record || !nomenklatura || index < 0 || index >= PlayerMC::weaponSlots) return;
    // Only an owned weapon below the top level: the level-up would otherwise open a weapon for nothing.
    const int level = record->returnWeaponLevel(index);
    if (!record->isWeaponOpened(index) || level >= nomenklatura->returnWeaponMaxLevel(index)) return;
    // The price depends on the level being left, not on the one reached. At level 2 with a price
    // of 300 and 1000 in hand, the weapon goes to level 3 and 700 remains.
    const int price = nomenklatura->returnWeaponLevelUpPrice(index, level);
    if (record->money < price) {
        shakeMainMoney();
        return;
    }
    record->levelUpWeapon(index, level + 1);
    const int old = record->money;
    record->money -= price;
    countMoneyDisplay(old, record->money);
    if (statisticManager)
        statisticManager->sendCurrensySpendEvent("weapon_levelUp", "weapon_" + std::to_string(index), price, 1);
    record->savePrefs();
    if (WeaponController* weapon = copterWeapon(index)) {
        // The level is read again from the record, because the local one still holds the value
        // from before the purchase.
        weapon->showActiveWeaponBody(record->returnWeaponLevel(index));
        weapon->animateLevelUP(propsContainer ? propsContainer->weaponLevelUPFX.get() : nullptr);
    }
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get()) screen->updateAllTabsUI(index);
}

// Checked against the current copter's own weapon list, not against PlayerMC::weaponSlots, since
// it is that list which is indexed. Null means no copter or no such slot, and the callers skip
// their effect.
WeaponController* GameControllerScript::copterWeapon(int slot) const {
    CopterScript* c = currentCopterScript();
    if (!c || slot < 0 || slot >= static_cast<int>(c->weapons.size())) return nullptr;
    return c->weapons[static_cast<size_t>(slot)].get();
}

void GameControllerScript::showCopterWeapon(int slot) {
    if (CopterScript* c = currentCopterScript(); c && playerMC) c->showWeapon(slot, playerMC->returnWeaponLevel(slot));
}

void GameControllerScript::applyCopterWeaponPowerUps(int slot) {
    if (WeaponController* weapon = copterWeapon(slot)) weapon->applyWeaponPowerUps(slot, this);
}

// Only the visible side of an upgrade. The caller must have charged the record already: the
// display counts from oldMoney to what the record holds now.
void GameControllerScript::showUpgradeBought(int slot, int oldMoney) {
    if (FingerCanvasController* finger = fingerCanvas.get()) finger->deactivateFinger(true);
    if (WeaponController* weapon = copterWeapon(slot)) weapon->animatePoweruUp();
    if (playerMC) countMoneyDisplay(oldMoney, playerMC->money);
    if (ChangeWeaponCanvasController* screen = changeWeaponCanvasController.get()) screen->updateAllTabsUI(slot);
}

// --- the copter switch ------------------------------------------------------------------------------------------

void GameControllerScript::setMainMenuButtonsInteractable(bool interactable) {
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    // switchCopters locks these buttons for the flight and onCoptersSwitchComplete frees them, so
    // no second switch can be started from them in between.
    if (!menu) return;
    for (const Ref<GameObject>* b :
         {&menu->changeCopterMainButton, &menu->changeWeaponMainButton, &menu->shopMainButton})
        if (Button* button = b->get() ? (*b)->getComponent<Button>() : nullptr) button->interactable = interactable;
}

// If the switch cannot start, switchCopters shows the canvas again, so hiding it here does not
// leave the menu without it.
void GameControllerScript::onChangeCopterButton() {
    setActive(startGameCanvas, false);
    switchCopters();
}

// Two sequences run side by side. The old copter rises for 0.2 seconds, swings out for 0.4 and
// parks for 0.6, 1.2 in all. The new one waits 0.2 and flies in for 0.8, so the switch completes
// at 1.0 while the old copter is still parking.
void GameControllerScript::switchCopters() {
    PlayerMC* record = playerMC.get();
    // Exactly two are needed, as the other copter is found below as 1 - a.
    if (!record || copters.size() != 2 || !copters[0] || !copters[1]) {
        Log::error("GameControllerScript: switchCopters: needs the player record and two copters");
        setActive(startGameCanvas, true);
        return;
    }
    setActive(startGameCanvas, false);
    setMainMenuButtonsInteractable(false);
    // Any index but 0 is treated as 1, which keeps both a and 1 - a inside the list.
    const size_t a = record->currentCopterIndex == 0 ? 0 : 1;
    Transform& from = copters[a]->transform();
    Transform& to = copters[1 - a]->transform();
    // The old copter flies off without its weapon; the new copter's weapon is shown on completion.
    if (CopterScript* c = copterOf(copters[a].get()))
        if (WeaponController* weapon = c->currentWeapon.get()) weapon->gameObject()->setActive(false);
    // Read before the flight starts. Without a parking place the old copter ends where it stands
    // now.
    const Vector3 park =
        secomdCopterUnlockedPosition ? secomdCopterUnlockedPosition->transform().position() : from.position();
    // The callbacks run during and after the flight, when this object may be gone, so they go
    // through a Ref and test it.
    Ref<GameControllerScript> self(this);
    Tweens::kill(&from);
    Tweens::kill(&to);
    Sequence* away = Tweens::sequence();
    away->setTarget(from.gameObject());
    away->append(Tweens::localMoveTo(from, Vector3{0, 6, 0}, 0.2f));
    away->appendCallback([self] {
        if (GameControllerScript* gc = self.get()) gc->switchCoptersActivities();
    });
    away->append(Tweens::localMoveTo(from, Vector3{10, 6, 6}, 0.4f));
    // A world move, unlike the two local ones before it, because the parking place was read as a
    // world position.
    away->append(Tweens::moveTo(from, park, 0.6f));
    Sequence* in = Tweens::sequence();
    in->setTarget(to.gameObject());
    // As long as the old copter's rise, so the new one sets off when its propellers and gunner are
    // switched on.
    in->appendInterval(0.2f);
    in->append(Tweens::localMoveTo(to, Vector3::zero(), 0.8f));
    in->onComplete([self] {
        if (GameControllerScript* gc = self.get()) gc->onCoptersSwitchComplete();
    });
}

// Runs in mid-flight, when currentCopterIndex still names the copter that is leaving. The arriving
// one is therefore the opposite entry: index 0 switches on copters[1].
void GameControllerScript::switchCoptersActivities() {
    PlayerMC* record = playerMC.get();
    if (!record || copters.size() != 2) return;
    showCopterActivity(copters[record->currentCopterIndex == 0 ? 1 : 0].get());
}

void GameControllerScript::showCopterActivity(GameObject* copter) {
    setCopterPropellers(copter, true, -1);
    setCopterGunnerVisible(copter, true);
}

void GameControllerScript::hideCopterActivity(GameObject* copter) {
    setCopterPropellers(copter, false, -1);
    setCopterGunnerVisible(copter, false);
}

void GameControllerScript::onCoptersSwitchComplete() {
    PlayerMC* record = playerMC.get();
    if (!record || copters.size() != 2) return;
    // Must come before the index is flipped below, since it still has to find the old copter: with
    // index 0 it quiets copters[0], and only then does the index become 1.
    hideCopterActivity(copters[record->currentCopterIndex == 0 ? 0 : 1].get());
    setMainMenuButtonsInteractable(true);
    record->currentCopterIndex = record->currentCopterIndex == 0 ? 1 : 0;
    record->savePrefs();
    assignCopter(record->currentCopterIndex, false);
    // Asked after assignCopter, so that the links and the weapon below go to the copter that has
    // arrived.
    CopterScript* copter = currentCopterScript();
    if (LevelController* level = currentLevelController(); level && copter) {
        // Level and copter refer to each other, so both links are renewed; with only one of them
        // changed they would disagree about which copter is in play.
        level->currentCopterScript = copter;
        copter->levelController = level;
    }
    // The weapon choice belongs to the record, not to a copter, so the new copter gets the same
    // slot at the same level.
    activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));
    if (copter)
        if (WeaponController* weapon = copter->currentWeapon.get()) weapon->gameObject()->setActive(true);
    // Shown last, when the index is saved and the new copter is armed, so a level cannot be
    // started from this canvas halfway through the switch.
    setActive(startGameCanvas, true);
}

}  // namespace rl
