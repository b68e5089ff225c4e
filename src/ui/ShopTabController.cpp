#include "ui/ShopTabController.h"

#include <string>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "services/AdvManager.h"
#include "ui/ShopCanvasController.h"
#include "ui/ShopPanelController.h"

namespace rl {

RL_REGISTER_COMPONENT(ShopTabController)

void ShopTabController::describe(TypeBuilder<ShopTabController>& t) {
    using S = ShopTabController;
    t.field("shopCanvasController", &S::shopCanvasController)
        .field("decalPanels", &S::decalPanels)
        .field("tabUnlockType", &S::tabUnlockType)
        .field("tabLabel", &S::tabLabel)
        .field("showRWUnlockButton", &S::showRWUnlockButton)
        .field("UnlockRanodmButton", &S::UnlockRanodmButton)
        .field("adNotReadyLabel", &S::adNotReadyLabel)
        .field("selectedIndex", &S::selectedIndex)
        .method("onSelect", &S::onSelect)
        .method("onUnlockFromPanelButton", &S::onUnlockFromPanelButton)
        .method("onRWButton", &S::onRWButton);
}

namespace {
const Color greyLabel{0.5f, 0.5f, 0.5f, 1};

GameControllerScript* controllerOf(const Ref<ShopCanvasController>& shop) {
    ShopCanvasController* s = shop.get();
    return s ? s->gameController.get() : nullptr;
}
}  // namespace

int ShopTabController::progressOf(const ShopPanelController& panel) const {
    const GameControllerScript* controller = controllerOf(shopCanvasController);
    const PropsContainer* catalogue = controller ? controller->propsContainer.get() : nullptr;
    const PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    if (!catalogue || !record || !panel.currentSO) return -1;
    const int position = catalogue->returnIndexForUnlock(*panel.currentSO);
    const auto& progress = record->unlocksProgres.unlocksProgressArray;
    if (position < 0 || position >= static_cast<int>(progress.size())) return -1;  // drawn as an empty frame
    return progress[static_cast<size_t>(position)].progress;
}

void ShopTabController::assignSOAndInit(const std::vector<const UnlockSO*>& items, int selected,
                                        bool showRandomButton) {
    selectedIndex = selected;
    showRWUnlockButton = showRandomButton;
    for (size_t i = 0; i < decalPanels.size(); ++i) {
        ShopPanelController* panel = decalPanels[i].get();
        if (!panel) continue;
        panel->shopTabController = this;
        if (i < items.size()) {
            panel->assignSO(static_cast<int>(i), items[i]);
            panel->reInitState(progressOf(*panel), static_cast<int>(i) == selectedIndex);
        } else {
            panel->assignSO(static_cast<int>(i), nullptr);
        }
    }
}

void ShopTabController::updateUI() {
    if (Text* label = adNotReadyLabel.get()) label->gameObject()->setActive(false);
    for (const Ref<ShopPanelController>& p : decalPanels)
        if (ShopPanelController* panel = p.get(); panel && panel->currentSO)
            panel->reInitState(progressOf(*panel), panel->index == selectedIndex);
    const GameControllerScript* controller = controllerOf(shopCanvasController);
    if (const PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
        showRWUnlockButton && record && record->returnFreeUnlockIndexForType(tabUnlockType) == -1)
        showRWUnlockButton = false;  // nothing left to grant, for the rest of the run
    if (Button* random = UnlockRanodmButton.get()) random->gameObject()->setActive(showRWUnlockButton);
}

void ShopTabController::onActivate() {
    updateUI();
    if (Text* label = tabLabel.get()) UiTweens::colorTo(label, Color::white(), 0.1f);
    for (size_t i = 0; i < decalPanels.size(); ++i) {
        ShopPanelController* panel = decalPanels[i].get();
        if (!panel) continue;
        Transform& t = panel->transform();
        Tweens::kill(&t);
        t.setLocalScale(Vector3::one());
        Sequence* ripple = Tweens::sequence();
        ripple->setTarget(t.gameObject());
        ripple->appendInterval(static_cast<float>(i) * 0.02f);
        ripple->append(Tweens::scaleTo(t, 1.05f, 0.03f));
        ripple->append(Tweens::scaleTo(t, 1.0f, 0.05f));
    }
}

void ShopTabController::onDeactivate() {
    if (Text* label = tabLabel.get()) {
        Tweens::kill(label);
        label->color = greyLabel;
    }
}

void ShopTabController::onSelect(int index) {
    selectedIndex = index;
    if (GameControllerScript* controller = controllerOf(shopCanvasController)) {
        if (tabUnlockType == UnlockType::Decal) controller->applyDecal(index);
        if (tabUnlockType == UnlockType::Helmet) controller->applyHelmet(index);
    }
    updateUI();
}

void ShopTabController::onUnlockFromPanelButton(int index) {
    GameControllerScript* controller = controllerOf(shopCanvasController);
    AdvManager* ads = controller ? controller->advManager.get() : nullptr;
    if (!ads || !ads->isRewardedVideoAvailable()) {
        Log::info("RewardedVideoNotReady");
        return;
    }
    controller->currentRewardedAdContext = tabUnlockType == UnlockType::Helmet
                                               ? RewardedAdContext::UseUnlockHelmetFromShop
                                               : RewardedAdContext::UseUnlockDecalFromShop;
    controller->currentRewardAdContext_indexValue = index;
    ads->showRewardedByContext();
}

void ShopTabController::onRWButton() {
    GameControllerScript* controller = controllerOf(shopCanvasController);
    AdvManager* ads = controller ? controller->advManager.get() : nullptr;
    const PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    if (ads && record && ads->isRewardedVideoAvailable()) {
        const std::vector<int> free = record->returnFreeUnlockIndexsForType(UnlockType::Decal);
        if (free.empty()) return;
        const int pick = free[static_cast<size_t>(Random::global().range(0, static_cast<int>(free.size())))];
        controller->currentRewardedAdContext = RewardedAdContext::UseUnlockDecalFromShop;
        controller->currentRewardAdContext_indexValue = pick;
        ads->showRewardedByContext();
        return;
    }
    if (Text* label = adNotReadyLabel.get()) {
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

}  // namespace rl
