#include "ui/WeaponCardController.h"

#include <cstdio>
#include <string>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/WeaponDescriptionModel.h"
#include "ui/ChangeWeaponCanvasController.h"

namespace rl {

RL_REGISTER_COMPONENT(WeaponCardController)

void WeaponCardController::describe(TypeBuilder<WeaponCardController>& t) {
    using W = WeaponCardController;
    t.field("gameController", &W::gameController)
        .field("weaponDescription", &W::weaponDescription)
        .field("index", &W::index)
        .field("weaponActiveImages", &W::weaponActiveImages)
        .field("weaponPassiveImage", &W::weaponPassiveImage)
        .field("weaponCaptionLabel", &W::weaponCaptionLabel)
        .field("weaponLevelLabel", &W::weaponLevelLabel)
        .field("unlockPreviousLabel", &W::unlockPreviousLabel)
        .field("equipButton", &W::equipButton)
        .field("equipButtonLabel", &W::equipButtonLabel)
        .field("buyButton", &W::buyButton)
        .field("priceLabel", &W::priceLabel)
        .field("unlockAdButton", &W::unlockAdButton)
        .field("adNotAvailableLabel", &W::adNotAvailableLabel)
        .field("levelsPanel", &W::levelsPanel)
        .field("speedLabel", &W::speedLabel)
        .field("speedUpgradePriceLabel", &W::speedUpgradePriceLabel)
        .field("speedValueLabel", &W::speedValueLabel)
        .field("speedIncreaseLabel", &W::speedIncreaseLabel)
        .field("speedMoneyIcon", &W::speedMoneyIcon)
        .field("speedButton", &W::speedButton)
        .field("speedActiveImage", &W::speedActiveImage)
        .field("speedPassiveImage", &W::speedPassiveImage)
        .field("speedMaxImage", &W::speedMaxImage)
        .field("damageLabel", &W::damageLabel)
        .field("damageUpgradePriceLabel", &W::damageUpgradePriceLabel)
        .field("damageValueLabel", &W::damageValueLabel)
        .field("damageIncreaseLabel", &W::damageIncreaseLabel)
        .field("damageMoneyIcon", &W::damageMoneyIcon)
        .field("damageButton", &W::damageButton)
        .field("damageActiveImage", &W::damageActiveImage)
        .field("damagePassiveImage", &W::damagePassiveImage)
        .field("damageMaxImage", &W::damageMaxImage)
        .field("LevelUpPanel", &W::LevelUpPanel)
        .field("levelUpPromoImages", &W::levelUpPromoImages)
        .field("LevelUpButton", &W::LevelUpButton)
        .field("LevelUpPriceLabel", &W::LevelUpPriceLabel)
        .field("speedPins", &W::speedPins)
        .field("damagePins", &W::damagePins)
        .field("accuracityPins", &W::accuracityPins)
        .field("SpeedFX", &W::SpeedFX)
        .field("DamageFX", &W::DamageFX)
        .method("onEquipButton", &W::onEquipButton)
        .method("onBuyButton", &W::onBuyButton)
        .method("onUnlockADButton", &W::onUnlockADButton)
        .method("onLevelUpButton", &W::onLevelUpButton)
        .method("onSpeed", &W::onSpeed)
        .method("onDamage", &W::onDamage);
}

namespace {

const Color yellow{1, 1, 0, 1};
const Color dimWhite{1, 1, 1, 0.5f};
const Color grey07{0.7f, 0.7f, 0.7f, 1};
const Color grey05{0.5f, 0.5f, 0.5f, 1};

void show(GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}
template <class T>
void show(const Ref<T>& c, bool visible) {
    if (T* component = c.get()) component->gameObject()->setActive(visible);
}
void show(const Ref<GameObject>& o, bool visible) {
    show(o.get(), visible);
}
void write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}
void paint(const Ref<Text>& label, const Color& color) {
    if (Text* t = label.get()) t->color = color;
}
void setPressable(const Ref<Button>& button, bool pressable) {
    if (Button* b = button.get()) b->interactable = pressable;
}

// The shortest decimal text of a shown value: 125, 1.45, 0.1.
std::string decimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

WeaponCardController::Row WeaponCardController::speedRow() {
    return {&speedLabel,       &speedUpgradePriceLabel, &speedValueLabel, &speedIncreaseLabel, &speedMoneyIcon,
            &speedActiveImage, &speedPassiveImage,      &speedMaxImage,   &speedPins};
}

WeaponCardController::Row WeaponCardController::damageRow() {
    return {&damageLabel,       &damageUpgradePriceLabel, &damageValueLabel, &damageIncreaseLabel, &damageMoneyIcon,
            &damageActiveImage, &damagePassiveImage,      &damageMaxImage,   &damagePins};
}

// --- drawing ---------------------------------------------------------------------------------------------------------

void WeaponCardController::init(GameControllerScript* controller, WeaponDescriptionModel* description, int slot) {
    gameController = controller;
    weaponDescription = description;
    index = slot;
    levelUp_ = false;
    show(adNotAvailableLabel, false);
    for (const Ref<Image>& image : weaponActiveImages)
        show(image, false);

    PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    const Nomenklatura* tables = controller ? controller->nomenklatura.get() : nullptr;
    if (!record || !tables || slot < 0 || slot >= PlayerMC::weaponSlots) {
        Log::error(name() + ": WeaponCardController.init: no player record, balance tables or slot " +
                   std::to_string(slot));
        return;
    }
    const int weaponLevel = record->returnWeaponLevel(slot);
    if (record->isWeaponOpened(slot)) {
        state_ = State::Opened;
        drawOpened(weaponLevel);
    } else if (slot > 0 && record->isWeaponOpened(slot - 1)) {
        state_ = State::Offered;
        drawOffered(weaponLevel);
    } else {
        state_ = State::Locked;
        drawLocked(weaponLevel);
    }
    // A weapon not owned is never levelled up: the level-up would open it for free.
    if (state_ == State::Opened && record->isCurrentLevelMaxValues(slot) &&
        weaponLevel != tables->returnWeaponMaxLevel(slot)) {
        drawLevelUp();
        return;
    }
    show(LevelUpPanel, false);
    if (state_ != State::Opened) {
        show(levelsPanel, false);
        return;
    }
    show(levelsPanel, true);
    const WeaponType type = PlayerMC::returnWeaponTypeForIndex(slot);
    const WeaponLevels& levels = record->weaponLevels[static_cast<size_t>(slot)];
    drawRow(speedRow(), levels.speedLevel, weaponLevel,
            tables->returnSpeedDescritionForWeaponLevel(type, levels.speedLevel),
            tables->returnSpeedIcreaseForWeaponLevel(type, levels.speedLevel, weaponLevel));
    drawRow(damageRow(), levels.damageLevel, weaponLevel,
            tables->returnDamageDescritpionForWeaponLevel(type, levels.damageLevel),
            tables->returnDamageIcreaseForWeaponLevel(type, levels.damageLevel, weaponLevel));
}

void WeaponCardController::drawOpened(int weaponLevel) {
    const PlayerMC& record = *gameController->playerMC;
    if (weaponLevel >= 0 && weaponLevel < static_cast<int>(weaponActiveImages.size()))
        if (Image* image = weaponActiveImages[static_cast<size_t>(weaponLevel)].get()) {
            image->gameObject()->setActive(true);
            image->setFillAmount(1);
        }
    show(weaponPassiveImage, false);
    paint(weaponCaptionLabel, yellow);
    show(unlockPreviousLabel, false);
    show(equipButton, true);
    write(equipButtonLabel, record.currentWeaponIndex == index ? "OK" : "EQUIP");
    show(buyButton, false);
    if (WeaponDescriptionModel* d = weaponDescription.get()) write(priceLabel, std::to_string(d->unlockPrice));
    show(unlockAdButton, false);
    show(weaponLevelLabel, true);
    write(weaponLevelLabel, "lvl:" + std::to_string(weaponLevel + 1));
}

void WeaponCardController::drawOffered(int weaponLevel) {
    const PlayerMC& record = *gameController->playerMC;
    show(weaponPassiveImage, true);
    const int counter = record.returnWeaponCurrentUnlockValue(index);
    if (counter > 0 && weaponLevel >= 0 && weaponLevel < static_cast<int>(weaponActiveImages.size()))
        if (Image* image = weaponActiveImages[static_cast<size_t>(weaponLevel)].get()) {
            image->gameObject()->setActive(true);
            image->setFillAmount(static_cast<float>(counter) / 100);
        }
    paint(weaponCaptionLabel, yellow);
    show(unlockPreviousLabel, false);
    show(unlockAdButton, true);
    setPressable(unlockAdButton, true);
    show(buyButton, true);
    const int price =
        gameController->nomenklatura->returnUnlockPriceForWeapon(PlayerMC::returnWeaponTypeForIndex(index));
    write(priceLabel, "BUY:\n" + std::to_string(price));
    setPressable(buyButton, record.money >= price);
    show(weaponLevelLabel, false);
}

void WeaponCardController::drawLocked(int weaponLevel) {
    show(weaponPassiveImage, true);
    if (weaponLevel >= 0 && weaponLevel < static_cast<int>(weaponActiveImages.size()))
        if (Image* image = weaponActiveImages[static_cast<size_t>(weaponLevel)].get()) {
            image->gameObject()->setActive(false);
            image->setFillAmount(1);
        }
    paint(weaponCaptionLabel, dimWhite);
    show(unlockPreviousLabel, true);
    show(equipButton, false);
    show(unlockAdButton, false);
    show(buyButton, false);
    show(weaponLevelLabel, false);
}

void WeaponCardController::drawLevelUp() {
    levelUp_ = true;
    show(LevelUpPanel, true);
    show(levelsPanel, false);
    show(weaponLevelLabel, false);
    show(equipButton, false);
    if (!levelUpPromoImages.empty())
        if (Image* promo = levelUpPromoImages.front().get()) {
            Transform& t = promo->transform();
            const Vector3 size = t.localScale() == Vector3::zero() ? Vector3::one() : t.localScale();
            Tweens::kill(&t);
            t.setLocalScale(Vector3::zero());
            Tweens::scaleTo(t, size, 0.2f)->setEase(Ease::OutBack);
        }
    const int price = gameController->nomenklatura->returnWeaponLevelUpPrice(index, 0);
    const bool affordable = gameController->playerMC->money >= price;
    setPressable(LevelUpButton, affordable);
    paint(LevelUpPriceLabel, affordable ? Color::white() : grey05);
    write(LevelUpPriceLabel, std::to_string(price));
}

void WeaponCardController::drawRow(const Row& row, int level, int weaponLevel, float shown, float gain) {
    const Nomenklatura& tables = *gameController->nomenklatura;
    const int perLevel = tables.returnWeaponCharacteristicMaxPerLevel();
    const int r = level - weaponLevel * perLevel;
    if (r >= perLevel) {
        show(*row.max, true);
        show(*row.passive, false);
        show(*row.active, false);
        show(*row.moneyIcon, false);
        show(*row.price, false);
        paint(*row.label, grey07);
    } else {
        const int price = tables.returnUpgradePriceForWeaponLevel(PlayerMC::returnWeaponTypeForIndex(index), level);
        write(*row.price, std::to_string(price));
        paint(*row.label, Color::white());
        show(*row.max, false);
        show(*row.moneyIcon, true);
        show(*row.price, true);
        const bool affordable = gameController->playerMC->money >= price;
        show(*row.passive, !affordable);
        show(*row.active, affordable);
        paint(*row.price, affordable ? Color::white() : grey05);
    }
    for (size_t i = 0; i < row.pins->size(); ++i) {
        GameObject* pin = (*row.pins)[i].get();
        if (!pin) continue;
        pin->setActive(r >= static_cast<int>(i) + 1);
        if (Image* image = pin->getComponent<Image>()) image->color = r >= perLevel ? grey07 : Color::white();
    }
    write(*row.value, decimal(shown));
    write(*row.increase, gain != 0 ? "+" + decimal(gain) : "");
}

// --- buttons ---------------------------------------------------------------------------------------------------------

void WeaponCardController::onEquipButton() {
    GameControllerScript* controller = gameController.get();
    PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    if (!record) return;
    if (record->isWeaponOpened(index)) {
        record->currentWeaponIndex = index;
        controller->activateWeapon(index, record->returnWeaponLevel(index));
        record->savePrefs();
    }
    controller->onChangeWeaponOK();
}

void WeaponCardController::onBuyButton() {
    ChangeWeaponCanvasController* screen =
        gameController ? gameController->changeWeaponCanvasController.get() : nullptr;
    if (!screen) return;
    if (index == 1) screen->onMoneyUnlockWeapon1Button();
    if (index == 2) screen->onMoneyUnlockWeapon2Button();
    if (index == 3) screen->onMoneyUnlockWeapon3Button();
}

void WeaponCardController::onUnlockADButton() {
    setPressable(unlockAdButton, false);
    ChangeWeaponCanvasController* screen =
        gameController ? gameController->changeWeaponCanvasController.get() : nullptr;
    if (!screen) return;
    if (index == 1) screen->onAdUnlockWeapon1Button();
    if (index == 2) screen->onAdUnlockWeapon2Button();
    if (index == 3) screen->onAdUnlockWeapon3Button();
}

void WeaponCardController::onLevelUpButton() {
    if (ChangeWeaponCanvasController* screen =
            gameController ? gameController->changeWeaponCanvasController.get() : nullptr)
        screen->onWeaponLevelUp(index);
}

void WeaponCardController::onSpeed() {
    upgrade(true);
}

void WeaponCardController::onDamage() {
    upgrade(false);
}

void WeaponCardController::upgrade(bool speed) {
    Log::info(speed ? "OnSpeed" : "OnDamage");
    GameControllerScript* controller = gameController.get();
    PlayerMC* record = controller ? controller->playerMC.get() : nullptr;
    const Nomenklatura* tables = controller ? controller->nomenklatura.get() : nullptr;
    if (!record || !tables || index < 0 || index >= PlayerMC::weaponSlots || !record->isWeaponOpened(index)) return;
    const WeaponLevels& levels = record->weaponLevels[static_cast<size_t>(index)];
    const int level = speed ? levels.speedLevel : levels.damageLevel;
    const int price = tables->returnUpgradePriceForWeaponLevel(PlayerMC::returnWeaponTypeForIndex(index), level);
    const int cap = tables->returnWeaponCharacteristicMaxPerLevel() * (1 + record->returnWeaponLevel(index));
    if (level >= cap) return;  // the row shows its cap; nothing to sell
    if (record->money < price) {
        controller->shakeMainMoney();
        return;
    }
    if (ParticleSystem* fx = (speed ? SpeedFX : DamageFX).get()) {
        fx->stop();
        fx->play();
    }
    if (speed)
        record->updateSpeed(index);
    else
        record->updateDamage(index);
    controller->applyCopterWeaponPowerUps(index);
}

}  // namespace rl
