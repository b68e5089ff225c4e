// Cosmetics: the shop's pointing hand, opening and closing the shop, wearing items and the items taken on the unlock
// panel or in the shop.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/GameControllerHelpers.h"
#include "game/GameControllerScript.h"
#include "level/CarrierScript.h"
#include "level/LevelController.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "ui/BaseCanvasController.h"
#include "ui/FingerCanvasController.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ShopCanvasController.h"
#include "ui/UnlockPanelController.h"

namespace rl {

using namespace gamecontroller;

// Shows the pointing hand beside the weapon button a limited number of times. The count in the
// record passes the test at 0, 1 and 2 and becomes 1, 2 and 3; at 3 the hand stays away. A hand
// already on screen is neither restarted nor counted again.
void GameControllerScript::showShopOpenFinger(float _delay) {
    FingerCanvasController* finger = fingerCanvas.get();
    PlayerMC* record = playerMC.get();
    if (!finger || !record || finger->isFingerActive || record->shopFingerCount > 2) return;
    record->shopFingerCount += 1;
    record->savePrefs();
    MainMenuCanvasController* menu = mainMenuCanvas.get();
    GameObject* button = menu ? menu->changeWeaponMainButton.get() : nullptr;
    RectTransform* rect = button ? button->getComponent<RectTransform>() : nullptr;
    // A missing menu, button or rectangle leaves the zero point, and the offsets below are then
    // taken from there.
    const Vector2 at = rect ? rect->position() : Vector2{};
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    // The offsets are shares of the screen, so the hand sits alike at any resolution. On a 1000 by
    // 2000 screen it goes from 150 right of the button to 200 right and -40 in y.
    finger->activateFinger(_delay, at + Vector2{0.15f * w, 0}, at + Vector2{0.2f * w, -0.02f * h}, 1, 0);
}

// --- the shop screen ---------------------------------------------------------------------------------------------

ShopCanvasController* GameControllerScript::shopCanvas() const {
    BaseCanvasController* base = baseCanvasController.get();
    // The base canvas holds the shop as a plain object, so the component is looked up on each
    // call. Any missing link gives null, which the callers must handle.
    GameObject* object = base ? base->shopCanvasController.get() : nullptr;
    return object ? object->getComponent<ShopCanvasController>() : nullptr;
}

// Sends the camera to the deck's shop marker, clears the menu away and then opens the shop.
// Whatever is hidden here has to be brought back in onShopCloseButton.
void GameControllerScript::onShopButton() {
    LevelController* level = currentLevelController();
    CarrierScript* deck = level ? level->carrierScript.get() : nullptr;
    moveStartCameraTo(deck ? deck->CameraShopPosition.get() : nullptr);
    setActive(LinearProgressUI, false);
    hideMainMenuSideButtons();
    setActive(startGameCanvas, false);
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->hideBonusLevelsButtons();
    if (ShopCanvasController* shop = shopCanvas()) {
        shop->gameObject()->setActive(true);
        shop->updateUI();
    } else {
        Log::error(
            "GameControllerScript: baseCanvasController.shopCanvasController: no ShopCanvasController; the "
            "menu stays");
        // By now the menu is already hidden and the camera may be on its way, so the normal
        // closing path is used to undo both. It accepts a missing shop.
        onShopCloseButton();
    }
}

void GameControllerScript::onShopCloseButton() {
    ShopCanvasController* shop = shopCanvas();
    // The shop is not hidden here: moveStartCameraBack does that when the camera has arrived, or
    // at once if there is no camera.
    moveStartCameraBack(shop ? shop->gameObject() : nullptr);
    showMainMenuSideButtons(0.1f, 0.1f, 0.12f);
    setActive(startGameCanvas, true);
    setActive(LinearProgressUI, true);
    if (MainMenuCanvasController* menu = mainMenuCanvas.get()) menu->actualiseBonusLevelButtons();
}

void GameControllerScript::applyDecal(int _decalIndex) {
    if (!playerMC) return;
    playerMC->currentDecalsIndex = _decalIndex;
    // Goes over all copters, not just the current one, so the look is the same after a copter
    // switch.
    for (const Ref<GameObject>& c : copters)
        if (CopterScript* copter = copterOf(c.get())) copter->setDecal(_decalIndex);
    playerMC->savePrefs();
}

// Works as applyDecal does: record first, then each copter, then the save.
void GameControllerScript::applyHelmet(int _helmetIndex) {
    if (!playerMC) return;
    playerMC->currentHelmetIndex = _helmetIndex;
    for (const Ref<GameObject>& c : copters)
        if (CopterScript* copter = copterOf(c.get())) copter->setHelmet(_helmetIndex);
    playerMC->savePrefs();
}

// Returns after the shop has handled the item, so it is not applied twice. In the fallback below,
// types other than decal and helmet have no effect.
void GameControllerScript::selectInShop(UnlockType type, int index) {
    if (ShopCanvasController* shop = shopCanvas()) {
        shop->onSelect(type, index);  // wears it and saves
        return;
    }
    // Without the shop screen the item is still worn.
    if (type == UnlockType::Decal) applyDecal(index);
    if (type == UnlockType::Helmet) applyHelmet(index);
}

// --- items paid for by a video -----------------------------------------------------------------------------------

void GameControllerScript::onUseUnlockFromLevel() {
    BaseCanvasController* base = baseCanvasController.get();
    const UnlockPanelController* panel = base && base->unlockPanelController
                                             ? base->unlockPanelController->getComponent<UnlockPanelController>()
                                             : nullptr;
    // Only helmets and decals are granted here. For any other offer just the closing steps at the
    // end run.
    if (panel && playerMC &&
        (panel->unlockSO.type == UnlockType::Helmet || panel->unlockSO.type == UnlockType::Decal)) {
        auto& progress = playerMC->unlocksProgres.unlocksProgressArray;
        // The panel's order is used as an index into the progress array, so it is checked at both
        // ends before the write.
        if (panel->order >= 0 && panel->order < static_cast<int>(progress.size())) {
            // The same value marks a taken item in onUseUnlockFromShop; the two must stay equal.
            progress[static_cast<size_t>(panel->order)].progress = 200;
            // Called after the progress is written, so that the save made while wearing the item
            // includes it.
            selectInShop(panel->unlockSO.type, panel->unlockSO.index);
        } else {
            Log::error("GameControllerScript: onUseUnlockFromLevel: the unlock panel offered catalogue position " +
                       std::to_string(panel->order) + ", outside the record");
        }
    }
    // Runs even when nothing was granted: the time scale goes back to 1 and the ad context is
    // cleared, so a later reward is not taken for this one. Only then does the level flow go on.
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
    onMissionCompleteButton();
}

// No panel is involved here: the item's type comes from the ad context and its index from the
// value kept with it. Both must stay untouched until the end, where they are cleared.
void GameControllerScript::onUseUnlockFromShop() {
    if (playerMC && propsContainer &&
        (currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop ||
         currentRewardedAdContext == RewardedAdContext::UseUnlockDecalFromShop)) {
        const UnlockType type = currentRewardedAdContext == RewardedAdContext::UseUnlockHelmetFromShop
                                    ? UnlockType::Helmet
                                    : UnlockType::Decal;
        // Progress is kept by catalogue position, while items are worn by their index within a
        // type. If helmet 1 is found at position 5, entry 5 is marked and helmet 1 is put on.
        const int position = propsContainer->returnIndexForTypeAndIndex(type, currentRewardAdContext_indexValue);
        auto& progress = playerMC->unlocksProgres.unlocksProgressArray;
        if (position >= 0 && position < static_cast<int>(progress.size())) {
            progress[static_cast<size_t>(position)].progress = 200;
            selectInShop(type, currentRewardAdContext_indexValue);
        } else {
            // A paid video must not write outside the record; the shop asked for an item the catalogue lacks.
            Log::error("GameControllerScript: onUseUnlockFromShop: no " + enumName(type) + " with index " +
                       std::to_string(currentRewardAdContext_indexValue) + " in the catalogue");
        }
    }
    // The same clean-up as after a level, but without onMissionCompleteButton, so the player stays
    // in the shop.
    applyTimeScale(1);
    currentRewardedAdContext = RewardedAdContext::None;
    currentRewardAdContext_indexValue = -1;
}

}  // namespace rl
