#include "ui/ChangeWeaponCanvasController.h"

#include <string>

#include "game/GameControllerScript.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/WeaponDescriptionModel.h"
#include "services/AdvManager.h"
#include "ui/FingerCanvasController.h"
#include "ui/WeaponCardController.h"

namespace rl {

RL_REGISTER_COMPONENT(ChangeWeaponCanvasController)

void ChangeWeaponCanvasController::describe(TypeBuilder<ChangeWeaponCanvasController>& t) {
    using C = ChangeWeaponCanvasController;
    t.field("gameController", &C::gameController)
        .field("leftButton", &C::leftButton)
        .field("rightButton", &C::rightButton)
        .field("closeButton", &C::closeButton)
        .field("weaponCards", &C::weaponCards)
        .field("activePins", &C::activePins)
        .field("lockedGO", &C::lockedGO)
        .field("currentTabIndex", &C::currentTabIndex)
        .field("maxTabIndex", &C::maxTabIndex)
        .method("updateAllTabsUI", &C::updateAllTabsUI)
        .method("onSwitchLeftButton", &C::onSwitchLeftButton)
        .method("onSwitchRightButton", &C::onSwitchRightButton)
        .method("onCloseButton", &C::onCloseButton)
        .method("onFreeMoneyButton", &C::onFreeMoneyButton)
        .method("onWeaponLevelUp", &C::onWeaponLevelUp)
        .method("onAdUnlockWeapon1Button", &C::onAdUnlockWeapon1Button)
        .method("onAdUnlockWeapon2Button", &C::onAdUnlockWeapon2Button)
        .method("onAdUnlockWeapon3Button", &C::onAdUnlockWeapon3Button)
        .method("onMoneyUnlockWeapon1Button", &C::onMoneyUnlockWeapon1Button)
        .method("onMoneyUnlockWeapon2Button", &C::onMoneyUnlockWeapon2Button)
        .method("onMoneyUnlockWeapon3Button", &C::onMoneyUnlockWeapon3Button)
        .method("onPlaceTabsComplete", &C::onPlaceTabsComplete);
}

namespace {

void setPressable(const Ref<Button>& button, bool pressable) {
    if (Button* b = button.get()) b->interactable = pressable;
}

void hideHand(GameControllerScript* controller) {
    if (FingerCanvasController* finger = controller ? controller->fingerCanvas.get() : nullptr)
        finger->deactivateFinger(true);
}

}  // namespace

void ChangeWeaponCanvasController::awake() {
    const Nomenklatura* tables = gameController ? gameController->nomenklatura.get() : nullptr;
    maxTabIndex = (tables ? tables->weaponsCount : PlayerMC::weaponSlots) - 1;
}

WeaponCardController* ChangeWeaponCanvasController::card(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponCards.size())) return nullptr;
    return weaponCards[static_cast<size_t>(slot)].get();
}

// --- drawing ---------------------------------------------------------------------------------------------------------

void ChangeWeaponCanvasController::updateAllTabsUI(int index) {
    GameControllerScript* controller = gameController.get();
    PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    if (!record) return;
    if (Text* label = controller->freeMoneyAdNotReadyLabel.get()) label->gameObject()->setActive(false);
    setPressable(controller->freeMoneyButton, true);
    setPressable(closeButton, true);
    currentTabIndex = index == -1 ? record->currentWeaponIndex : index;
    for (int i = 0; i <= maxTabIndex && i < static_cast<int>(activePins.size()); ++i)
        if (GameObject* pin = activePins[static_cast<size_t>(i)].get()) pin->transform().setLocalScale(Vector3::zero());
    for (int i = 0; i <= maxTabIndex; ++i) {
        WeaponCardController* c = card(i);
        if (!c) continue;
        WeaponDescriptionModel* description = i < static_cast<int>(controller->weaponDescriptions.size())
                                                  ? controller->weaponDescriptions[static_cast<size_t>(i)].get()
                                                  : nullptr;
        c->init(controller, description, i);
    }
    placeTabs(false);
}

void ChangeWeaponCanvasController::placeTabs(bool isAnimated) {
    if (isAnimated) setArrowsInteractable(false, false);
    const PlayerMC* record = gameController ? gameController->playerMC.get() : nullptr;
    if (GameObject* locked = lockedGO.get()) locked->setActive(record && !record->isWeaponOpened(currentTabIndex));
    const float d = isAnimated ? slideSeconds : 0;
    const auto w = static_cast<float>(Screen::width());
    for (int i = 0; i <= maxTabIndex; ++i) {
        if (WeaponCardController* c = card(i))
            if (RectTransform* rect = c->gameObject()->getComponent<RectTransform>()) {
                Tweens::kill(rect);
                const Vector2 end{w * 0.5f + w * static_cast<float>(i - currentTabIndex), rect->position().y};
                if (d > 0)
                    UiTweens::positionTo(rect, end, d)->setEase(Ease::OutCubic);
                else
                    rect->setPosition(end);
            }
        if (i >= static_cast<int>(activePins.size())) continue;
        GameObject* pin = activePins[static_cast<size_t>(i)].get();
        if (!pin) continue;
        const float scale = i == currentTabIndex ? 1.0f : 0.0f;
        Tweens::kill(&pin->transform());
        if (isAnimated)
            Tweens::scaleTo(pin->transform(), scale, pinSeconds);
        else
            pin->transform().setLocalScale(Vector3{scale, scale, scale});
    }
    if (Engine* engine = Engine::current()) {
        engine->scheduler().cancelInvoke(this, "onPlaceTabsComplete");
        engine->scheduler().invoke(this, "onPlaceTabsComplete", d);
    }
}

void ChangeWeaponCanvasController::onPlaceTabsComplete() {
    setArrowsInteractable(currentTabIndex != 0, currentTabIndex != maxTabIndex);
}

void ChangeWeaponCanvasController::setArrowsInteractable(bool left, bool right) {
    setPressable(leftButton, left);
    setPressable(rightButton, right);
}

// --- buttons ---------------------------------------------------------------------------------------------------------

void ChangeWeaponCanvasController::onSwitchLeftButton() {
    switchTab(-1);
}

void ChangeWeaponCanvasController::onSwitchRightButton() {
    switchTab(1);
}

void ChangeWeaponCanvasController::switchTab(int step) {
    hideHand(gameController.get());
    const int next = currentTabIndex + step;
    if (next < 0 || next > maxTabIndex) return;
    currentTabIndex = next;
    placeTabs(true);
    // Browsing only shows the weapon; the equipped one changes with the equip button.
    if (gameController) gameController->showCopterWeapon(currentTabIndex);
}

void ChangeWeaponCanvasController::onCloseButton() {
    GameControllerScript* controller = gameController.get();
    setArrowsInteractable(false, false);
    if (!controller) return;
    if (const PlayerMC* record = controller->playerMC.get())
        controller->activateWeapon(record->currentWeaponIndex, record->returnWeaponLevel(record->currentWeaponIndex));
    controller->onChangeWeaponOK();
}

void ChangeWeaponCanvasController::onFreeMoneyButton() {
    GameControllerScript* controller = gameController.get();
    if (!controller) return;
    hideHand(controller);
    if (AdvManager* ads = controller->advManager.get(); ads && ads->isRewardedVideoAvailable()) {
        controller->currentRewardedAdContext = RewardedAdContext::AddFreeMoney;
        ads->showRewardedFreeMoney();
        setPressable(controller->freeMoneyButton, false);
        return;
    }
    if (Text* label = controller->freeMoneyAdNotReadyLabel.get()) {
        label->gameObject()->setActive(true);
        Tweens::kill(label);
        label->color.a = 1;
        Sequence* flash = Tweens::sequence();
        flash->setTarget(label);
        flash->append(UiTweens::fadeTo(label, 1, 0.2f));
        flash->appendInterval(1);
        flash->append(UiTweens::fadeTo(label, 0, 1));
    }
    Log::info("RewardedVideoNotReady");
}

void ChangeWeaponCanvasController::onWeaponLevelUp(int index) {
    if (GameControllerScript* controller = gameController.get()) controller->onWeaponLevelUp(index);
}

void ChangeWeaponCanvasController::onAdUnlockWeapon1Button() {
    if (gameController) gameController->onAdUnlockWeaponButton(1);
}
void ChangeWeaponCanvasController::onAdUnlockWeapon2Button() {
    if (gameController) gameController->onAdUnlockWeaponButton(2);
}
void ChangeWeaponCanvasController::onAdUnlockWeapon3Button() {
    if (gameController) gameController->onAdUnlockWeaponButton(3);
}
void ChangeWeaponCanvasController::onMoneyUnlockWeapon1Button() {
    if (gameController) gameController->moneyWeaponUnlock(1);
}
void ChangeWeaponCanvasController::onMoneyUnlockWeapon2Button() {
    if (gameController) gameController->moneyWeaponUnlock(2);
}
void ChangeWeaponCanvasController::onMoneyUnlockWeapon3Button() {
    if (gameController) gameController->moneyWeaponUnlock(3);
}

}  // namespace rl
