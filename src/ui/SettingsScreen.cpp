#include "ui/SettingsScreen.h"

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

}  // namespace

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
