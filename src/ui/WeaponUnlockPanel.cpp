#include "ui/WeaponUnlockPanel.h"

#include <initializer_list>
#include <string>

#include "platform/scene/ObjectOf.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/ScreenEffects.h"

namespace rl {

namespace {

// Scales to zero at once, then back to its own scale after `wait` (OutBack).
void popIn(GameObject* o, float wait) {
    if (!o) return;
    const Vector3 own = o->transform().localScale();
    Sequence* s = Tweens::sequence();
    s->append(Tweens::scaleTo(o->transform(), 0.0f, 0.01f));
    s->appendInterval(wait);
    s->append(Tweens::scaleTo(o->transform(), own, 0.05f)->setEase(Ease::OutBack));
}

}  // namespace

void WeaponUnlockPanel::hide() {
    for (GameObject* o : {glowAnim1.get(), glowAnim2.get(), UnlockWeaponPanel.get()})
        if (o) o->setActive(false);
}

void WeaponUnlockPanel::hideContents() {
    for (Graphic* g : std::initializer_list<Graphic*>{notReadyAdLabel.get(), CannonImage.get(), CannonImageBG.get(),
                                                      LaserImage.get(), LaserImageBG.get()})
        if (g) g->gameObject()->setActive(false);
    for (GameObject* o : {cannonNameLabel.get(), laserNameLabel.get()})
        if (o) o->setActive(false);
    if (GameObject* o = objectOf(EquipWeaponRewardButton)) o->setActive(false);
}

void WeaponUnlockPanel::fadeIn() {
    GameObject* panel = UnlockWeaponPanel.get();
    if (!panel) return;
    panel->setActive(true);
    if (auto* group = panel->getComponent<CanvasGroup>()) {
        group->alpha = 0;
        UiTweens::fadeTo(group, 1, 0.2f);
    }
}

void WeaponUnlockPanel::showCannonMeter(int percent) {
    for (Image* img : {CannonImage.get(), CannonImageBG.get()})
        if (img) img->gameObject()->setActive(true);
    if (Text* label = weaponUnlockPercentsLabel.get()) label->text = std::to_string(percent) + "%";
    if (Image* img = CannonImage.get()) img->setFillAmount(static_cast<float>(percent) / 100);
}

void WeaponUnlockPanel::showCannonUnlocked(bool unlocked) {
    GameObject* nameLabel = cannonNameLabel.get();
    GameObject* equip = objectOf(EquipWeaponButton);
    // The card always says which weapon the meter fills; the name pops when the weapon opens.
    if (nameLabel) nameLabel->setActive(true);
    if (equip) equip->setActive(unlocked);
    if (!unlocked) return;
    popIn(nameLabel, 0.15f);
    popIn(equip, 0.2f);
}

void WeaponUnlockPanel::drawMeter(int weaponIndex, float percent) {
    if (weaponIndex != 1 && weaponIndex != 2) return;
    if (Text* label = weaponUnlockPercentsLabel.get()) label->text = std::to_string(static_cast<int>(percent)) + "%";
    if (weaponIndex == 1) {
        if (Image* image = CannonImage.get()) image->setFillAmount(percent / 100);
    } else if (Image* image = LaserImage.get()) {
        UiTweens::fillTo(image, percent / 100, 0.05f);
    }
}

void WeaponUnlockPanel::showUnlockGlow() {
    if (GameObject* glow = weaponUnlockBGGlowImage.get()) glow->setActive(true);
}

void WeaponUnlockPanel::showGlowRings() {
    ScreenEffects::showGlowRings(glowAnim1.get(), glowAnim2.get());
}

void WeaponUnlockPanel::flashNotReady() {
    ScreenEffects::flashLabel(notReadyAdLabel.get());
}

}  // namespace rl
