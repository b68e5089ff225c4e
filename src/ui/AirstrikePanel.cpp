#include "ui/AirstrikePanel.h"

#include <string>

#include "platform/camera/Screen.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace rl {

namespace {

void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void AirstrikePanel::show(int available, bool slideIn, float delay) {
    if (Text* label = adNotReadyLabel.get()) label->gameObject()->setActive(false);
    GameObject* panel = AirstrikeCanvas.get();
    if (panel) panel->setActive(true);
    if (Text* counter = airstrikeCounter.get()) counter->text = std::to_string(available);
    if (!slideIn || !panel) return;
    const float shift = 0.3f * static_cast<float>(Screen::width());
    if (auto* rect = panel->getComponent<RectTransform>()) {
        const Vector2 home = rect->position();
        rect->setPosition(home + Vector2{shift, 0});
        UiTweens::positionTo(rect, home, 2)->setEase(Ease::OutBack)->setDelay(delay);
    } else {
        Transform& t = panel->transform();
        const Vector3 home = t.position();
        t.setPosition(home + Vector3{shift, 0, 0});
        Tweens::moveTo(t, home, 2)->setEase(Ease::OutBack)->setDelay(delay);
    }
}

void AirstrikePanel::hide() {
    setActive(AirstrikeCanvas, false);
}

void AirstrikePanel::draw(float charge, int available, bool hintOnFill) {
    Image* fill = AirstrikeFillImage.get();
    const float before = fill ? fill->fillAmount() : 0.0f;
    if (Text* counter = airstrikeCounter.get()) {
        counter->gameObject()->setActive(false);
        counter->text = std::to_string(available);
        const float face = available > 0 ? 1.0f : 128.0f / 255.0f;
        counter->color = Color{face, face, face, 1};
    }
    if (fill) fill->setFillAmount(charge);

    if (before < 1 && charge >= 1) {
        setActive(AirstrikeAdIcon, false);
        setActive(AirstrikeStrikeBWIcon, false);
        setActive(AirstrikeStrikeIcon, true);
        setActive(AirstrikeHintImage, hintOnFill);
    } else if (charge < 1) {
        setActive(AirstrikeHintImage, false);
        setActive(AirstrikeStrikeBWIcon, true);
        setActive(AirstrikeAdIcon, true);
        setActive(AirstrikeStrikeIcon, false);
    }
}

void AirstrikePanel::showGreyedStrike(bool shown) {
    setActive(AirstrikeStrikeBWIcon, shown);
}

void AirstrikePanel::flashNotReady() {
    Text* label = adNotReadyLabel.get();
    if (!label) return;
    label->gameObject()->setActive(true);
    Tweens::kill(label);
    Sequence* flash = Tweens::sequence();
    flash->setTarget(label);
    flash->append(UiTweens::colorTo(label, Color{1, 0, 0, 1}, 0.2f));
    flash->append(UiTweens::fadeTo(label, 0, 2)->setEase(Ease::InCirc));
}

}  // namespace rl
