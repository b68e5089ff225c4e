#include "ui/ShopPanelController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/ShopTabController.h"

namespace rl {

RL_REGISTER_COMPONENT(ShopPanelController)

void ShopPanelController::describe(TypeBuilder<ShopPanelController>& t) {
    using P = ShopPanelController;
    t.field("shopTabController", &P::shopTabController)
        .field("emptyImage", &P::emptyImage)
        .field("selectImage", &P::selectImage)
        .field("unlockButton", &P::unlockButton)
        .field("tapButton", &P::tapButton)
        .field("lockedImage", &P::lockedImage)
        .field("unlockedImage", &P::unlockedImage)
        .field("index", &P::index)
        .method("onTapButton", &P::onTapButton)
        .method("onUnlockButton", &P::onUnlockButton);
}

namespace {
const Color lockedTint{0.7f, 0.7f, 0.7f, 1};

void show(const Ref<GameObject>& o, bool visible) {
    if (GameObject* object = o.get()) object->setActive(visible);
}
void show(const Ref<Image>& image, bool visible) {
    if (Image* i = image.get()) i->gameObject()->setActive(visible);
}
}  // namespace

void ShopPanelController::awake() {
    show(selectImage, false);
    show(emptyImage, true);
    show(unlockButton, false);
    show(lockedImage, false);
    if (Image* locked = lockedImage.get()) locked->color = lockedTint;
    show(unlockedImage, false);
}

void ShopPanelController::assignSO(int position, const UnlockSO* unlockSO) {
    index = position;
    if (!unlockSO) {
        currentSO.reset();
        return;
    }
    currentSO = *unlockSO;
    if (Image* locked = lockedImage.get()) locked->sprite = unlockSO->lockedSprite;
    if (Image* unlocked = unlockedImage.get()) unlocked->sprite = unlockSO->iconSprite;
}

void ShopPanelController::reInitState(int progress, bool isSelected) {
    show(emptyImage, true);
    show(unlockButton, false);
    show(lockedImage, false);
    show(unlockedImage, false);
    show(selectImage, isSelected);
    isOpen = false;
    isReadyToUnlock = false;
    if (progress < 100) {
        show(emptyImage, false);
        show(lockedImage, true);
    } else if (progress == 200) {
        show(emptyImage, false);
        show(unlockedImage, true);
        isOpen = true;
    } else if (progress == 100) {
        show(emptyImage, false);
        show(unlockedImage, true);
        show(unlockButton, true);
        isReadyToUnlock = true;
    }
}

void ShopPanelController::onTapButton() {
    if (currentSO && isOpen)
        if (ShopTabController* tab = shopTabController.get()) tab->onSelect(index);
}

void ShopPanelController::onUnlockButton() {
    if (currentSO && isReadyToUnlock)
        if (ShopTabController* tab = shopTabController.get()) tab->onUnlockFromPanelButton(index);
}

}  // namespace rl
