#include "ui/ShopCanvasController.h"

#include "game/GameControllerScript.h"
#include "platform/camera/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "ui/ShopTabController.h"

namespace rl {

RL_REGISTER_COMPONENT(ShopCanvasController)

void ShopCanvasController::describe(TypeBuilder<ShopCanvasController>& t) {
    using S = ShopCanvasController;
    t.field("gameController", &S::gameController)
        .field("tabs", &S::tabs)
        .field("selectionBar", &S::selectionBar)
        .field("activeTabType", &S::activeTabType)
        .method("assignSOAndInit", &S::assignSOAndInit)
        .method("updateUI", &S::updateUI)
        .method("onDecalTabButton", &S::onDecalTabButton)
        .method("onHelmetsTabButtn", &S::onHelmetsTabButtn)
        .method("moveSelectionBarToIndex", &S::moveSelectionBarToIndex)
        .method("onShopCloseButton", &S::onShopCloseButton);
}

void ShopCanvasController::assignSOAndInit() {
    const GameControllerScript* controller = gameController.get();
    const PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    const PropsContainer* catalogue = controller ? controller->propsContainer.get() : nullptr;
    if (!record || !catalogue) return;
    for (const Ref<ShopTabController>& t : tabs) {
        ShopTabController* tab = t.get();
        if (!tab) continue;
        const UnlockType type = tab->tabUnlockType;
        const int selected = type == UnlockType::Decal    ? record->currentDecalsIndex
                             : type == UnlockType::Helmet ? record->currentHelmetIndex
                                                          : -1;
        tab->assignSOAndInit(catalogue->returnUnlocksSO(type), selected, type == UnlockType::Decal);
    }
    if (!tabs.empty() && tabs.front()) activeTabType = tabs.front()->tabUnlockType;
    onDecalTabButton();
    if (!tabs.empty())
        if (ShopTabController* first = tabs.front().get()) {
            first->gameObject()->setActive(true);
            first->onActivate();
        }
}

void ShopCanvasController::updateUI() {
    for (const Ref<ShopTabController>& t : tabs)
        if (ShopTabController* tab = t.get()) tab->updateUI();
}

void ShopCanvasController::onDecalTabButton() {
    openTab(UnlockType::Decal, 0);
}

void ShopCanvasController::onHelmetsTabButtn() {
    openTab(UnlockType::Helmet, 1);
}

void ShopCanvasController::openTab(UnlockType type, int barIndex) {
    for (const Ref<ShopTabController>& t : tabs)
        if (ShopTabController* tab = t.get()) {
            tab->onDeactivate();
            tab->gameObject()->setActive(false);
        }
    activeTabType = type;
    if (ShopTabController* tab = returnTabForUnlockType(type)) {
        tab->gameObject()->setActive(true);
        tab->onActivate();
    }
    moveSelectionBarToIndex(barIndex);
}

void ShopCanvasController::onSelect(UnlockType unlockType, int index) {
    if (ShopTabController* tab = returnTabForUnlockType(unlockType)) tab->onSelect(index);
}

ShopTabController* ShopCanvasController::returnTabForUnlockType(UnlockType type) const {
    for (const Ref<ShopTabController>& t : tabs)
        if (ShopTabController* tab = t.get(); tab && tab->tabUnlockType == type) return tab;
    return nullptr;
}

void ShopCanvasController::moveSelectionBarToIndex(int i) {
    GameObject* bar = selectionBar.get();
    RectTransform* rect = bar ? bar->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    const float x = (static_cast<float>(i) * 0.5f + 0.25f) * static_cast<float>(Screen::width());
    Tweens::kill(rect);
    UiTweens::positionTo(rect, Vector2{x, rect->position().y}, 0.2f)->setEase(Ease::InOutSine);
}

void ShopCanvasController::onShopCloseButton() {
    if (GameControllerScript* controller = gameController.get()) controller->onShopCloseButton();
}

}  // namespace rl
