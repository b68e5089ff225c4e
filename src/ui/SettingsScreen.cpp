#include "ui/SettingsScreen.h"

#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rl {

namespace {

void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

void showSwitch(const Ref<GameObject>& on, const Ref<GameObject>& off, int value) {
    setActive(off, false);
    setActive(on, false);
    if (value == 1) setActive(on, true);
    if (value == 0) setActive(off, true);
}

const Color pillOn{0.2f, 0.62f, 0.27f, 1};
const Color pillOff{0.3f, 0.33f, 0.38f, 1};

void showValue(const Ref<Text>& label, const std::string& value, bool on) {
    Text* text = label.get();
    if (!text) return;
    text->text = value;
    Transform* parent = text->transform().parent();
    if (Image* pill = parent ? parent->gameObject()->getComponent<Image>() : nullptr)
        pill->color = on ? pillOn : pillOff;
}

void showSwitchValue(const Ref<Text>& label, bool on) {
    showValue(label, on ? "ON" : "OFF", on);
}

}  // namespace

void SettingsScreen::showAccessibility(const Accessibility& shown) {
    showSwitchValue(colorBlindValue, shown.colorBlindSides);
    showSwitchValue(screenShakeValue, shown.screenShake);
    showSwitchValue(reducedFlashesValue, shown.reducedFlashes);
    showSwitchValue(autoFireValue, shown.autoFire);
    showValue(textScaleValue, std::to_string(shown.textScalePercent) + "%", shown.textScalePercent != 100);
    showSwitchValue(hitMarksValue, shown.hitMarks);
}

bool SettingsScreen::isOpen() const {
    return menuCanvas && menuCanvas->activeSelf();
}

void SettingsScreen::open() {
    setActive(menuCanvas, true);
}

void SettingsScreen::close() {
    setActive(menuCanvas, false);
    if (Text* label = linkAddressLabel.get()) label->gameObject()->setActive(false);
}

void SettingsScreen::showAddress(const std::string& url) {
    Text* label = linkAddressLabel.get();
    if (!label) return;
    label->text = url.empty() ? "This page has no address set" : "Open in a browser: " + url;
    label->gameObject()->setActive(true);
}

void SettingsScreen::showSound(int value) {
    showSwitch(soundOn, soundOff, value);
}

void SettingsScreen::showVibro(int value) {
    showSwitch(vibroOn, vibroOff, value);
}

}  // namespace rl
