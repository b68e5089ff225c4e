#include "ui/MainMenuCanvasController.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"

namespace rl {

RL_REGISTER_COMPONENT(MainMenuCanvasController)

void MainMenuCanvasController::describe(TypeBuilder<MainMenuCanvasController>& t) {
    t.field("gameController", &MainMenuCanvasController::gameController)
        .field("changeWeaponMainButton", &MainMenuCanvasController::changeWeaponMainButton)
        .field("changeCopterMainButton", &MainMenuCanvasController::changeCopterMainButton)
        .field("shopMainButton", &MainMenuCanvasController::shopMainButton)
        .field("mainMenuMoneyBG", &MainMenuCanvasController::mainMenuMoneyBG)
        .field("mainMenuMoneyLabel", &MainMenuCanvasController::mainMenuMoneyLabel)
        .field("bonusLevelButtons", &MainMenuCanvasController::bonusLevelButtons)
        .method("actualiseBonusLevelButtons", &MainMenuCanvasController::actualiseBonusLevelButtons)
        .method("hideBonusLevelsButtons", &MainMenuCanvasController::hideBonusLevelsButtons)
        .method("shakeMainMoney", &MainMenuCanvasController::shakeMainMoney);
}

namespace {
void warn(const Component& c, const std::string& what) {
    Log::warning("MainMenuCanvasController on " + c.name() + ": " + what);
}
}  // namespace

void MainMenuCanvasController::awake() {
    // Learn the authored places before anything slides.
    for (const Ref<GameObject>* b :
         {&changeWeaponMainButton, &changeCopterMainButton, &shopMainButton, &mainMenuMoneyBG})
        if (GameObject* o = b->get()) authoredPlace(*o);
    for (const Ref<GameObject>& b : bonusLevelButtons)
        if (GameObject* o = b.get()) authoredPlace(*o);
}

// Side buttons.

void MainMenuCanvasController::changeWeaponButtonVisible(bool state, bool animated, float delay) {
    if (!changeWeaponMainButton) return warn(*this, "changeWeaponMainButton is not set");
    setButtonVisible(changeWeaponMainButton, state, animated, delay, -sideSlideWidths);
}

void MainMenuCanvasController::changeCopterButtonVisible(bool state, bool animated, float delay) {
    if (!changeCopterMainButton) return warn(*this, "changeCopterMainButton is not set");
    setButtonVisible(changeCopterMainButton, state, animated, delay, sideSlideWidths);
}

void MainMenuCanvasController::changeShopButtonVisible(bool state, bool animated, float delay) {
    if (!shopMainButton) return warn(*this, "shopMainButton is not set");
    setButtonVisible(shopMainButton, state, animated, delay, -sideSlideWidths);
}

void MainMenuCanvasController::setButtonVisible(const Ref<GameObject>& button, bool state, bool animated, float delay,
                                                float fromWidths) {
    GameObject& object = *button;
    if (state && animated) {
        slideIn(object, delay, fromWidths, sideSlideSeconds, false);
        return;
    }
    // A slide still waiting must not bring back a button hidden meanwhile, nor leave a shown one off its place.
    Vector2 place = authoredPlace(object);
    for (Place& p : places_)
        if (p.object == object.id()) p.slide.kill();
    object.setActive(state);
    if (auto* rect = object.getComponent<RectTransform>()) rect->anchoredPosition = place;
}

// Bonus-level button.

int MainMenuCanvasController::bonusButtonIndex(int nextBonusLevelIndex, int bonusLevelCount) {
    if (bonusLevelCount <= 0) return -1;
    int i = nextBonusLevelIndex % bonusLevelCount;
    return i < 0 ? i + bonusLevelCount : i;
}

void MainMenuCanvasController::hideBonusLevelsButtons() {
    for (const Ref<GameObject>& b : bonusLevelButtons) {
        GameObject* object = b.get();
        if (!object) continue;
        Vector2 place = authoredPlace(*object);
        for (Place& p : places_)
            if (p.object == object->id()) p.slide.kill();
        object->setActive(false);
        if (auto* rect = object->getComponent<RectTransform>()) rect->anchoredPosition = place;
    }
}

void MainMenuCanvasController::actualiseBonusLevelButtons() {
    hideBonusLevelsButtons();
    GameControllerScript* game = gameController.get();
    PlayerMC* player = game ? game->playerMC.get() : nullptr;
    if (!player) return warn(*this, "gameController or its playerMC is not set");

    const int index = bonusButtonIndex(player->nextBonusLevelIndex, static_cast<int>(game->bonusLevelPaths.size()));
    if (index < 0) return;  // no bonus levels in this campaign
    if (player->overalLevelsCount < player->nextBonusLevelCounter) return;
    GameObject* button = static_cast<size_t>(index) < bonusLevelButtons.size()
                             ? bonusLevelButtons[static_cast<size_t>(index)].get()
                             : nullptr;
    if (!button) return warn(*this, "bonusLevelButtons has no button for bonus level " + std::to_string(index));
    slideIn(*button, bonusDelaySeconds, bonusSlideWidths, bonusSlideSeconds, true);
}

// Money counter.

float MainMenuCanvasController::moneyCountSeconds(int oldValue, int newValue) {
    if (newValue < oldValue) return 0.2f;
    const int64_t gain = static_cast<int64_t>(newValue) - oldValue;
    return gain < 250 ? 0.6f : 1.0f;
}

void MainMenuCanvasController::actualiseMainMoneyUI(int oldValue, int newValue, bool isAnimated, float startDelay) {
    // The latest amount wins: a count still running would otherwise overwrite it.
    moneyTween_.kill();
    Text* label = mainMenuMoneyLabel.get();
    if (!label) return warn(*this, "mainMenuMoneyLabel is not set");
    if (!isAnimated) {
        label->text = std::to_string(newValue);
        return;
    }
    Ref<Text> ref = label;
    Tween* count = Tweens::floatTo(static_cast<float>(oldValue), static_cast<float>(newValue),
                                   moneyCountSeconds(oldValue, newValue), [ref](float value) {
                                       if (Text* t = ref.get())
                                           t->text = std::to_string(static_cast<int>(std::floor(value)));
                                   });
    count->setTarget(label)->setDelay(startDelay);
    moneyTween_ = count;
}

void MainMenuCanvasController::shakeMainMoney() {
    GameObject* bg = mainMenuMoneyBG.get();
    if (!bg) return warn(*this, "mainMenuMoneyBG is not set");
    auto* rect = bg->getComponent<RectTransform>();
    if (!rect) return warn(*this, "mainMenuMoneyBG has no RectTransform");
    // A new shake starts from the authored place, so refusals in a row never walk the counter away.
    shakeTween_.kill();
    const Vector2 place = authoredPlace(*bg);
    rect->anchoredPosition = place;
    // The engine shakes the transform's local position, which the UI does not read: mirror its offset onto the
    // anchored position and put the transform back when the shake ends.
    Transform& tr = bg->transform();
    const Vector3 rest = tr.localPosition();
    Ref<RectTransform> rectRef = rect;
    Ref<GameObject> bgRef = bg;
    auto follow = [rectRef, bgRef, rest, place] {
        RectTransform* r = rectRef.get();
        GameObject* o = bgRef.get();
        if (!r || !o) return;
        Vector3 offset = o->transform().localPosition() - rest;
        r->anchoredPosition = {place.x + offset.x, place.y + offset.y};
    };
    auto settle = [rectRef, bgRef, rest, place] {
        if (GameObject* o = bgRef.get()) o->transform().setLocalPosition(rest);
        if (RectTransform* r = rectRef.get()) r->anchoredPosition = place;
    };
    Tween* shake = Tweens::shakePosition(tr, 0.5f, 10, 10, 90, false, true);
    shake->onUpdate(follow)->onKill(settle);
    shakeTween_ = shake;
}

// Slides.

Vector2 MainMenuCanvasController::authoredPlace(GameObject& object) {
    for (const Place& p : places_)
        if (p.object == object.id()) return p.anchored;
    Vector2 anchored;
    if (auto* rect = object.getComponent<RectTransform>()) anchored = rect->anchoredPosition;
    places_.push_back({object.id(), anchored, {}});
    return anchored;
}

void MainMenuCanvasController::slideIn(GameObject& object, float delay, float fromWidths, float seconds, bool outBack) {
    const Vector2 place = authoredPlace(object);
    Place* slot = nullptr;
    for (Place& p : places_)
        if (p.object == object.id()) slot = &p;
    slot->slide.kill();

    auto* rect = object.getComponent<RectTransform>();
    if (!rect) warn(*this, object.name() + " has no RectTransform; it is shown without sliding");
    Ref<GameObject> objectRef = &object;
    Ref<RectTransform> rectRef = rect;
    const float offset = fromWidths * Canvas::screenSize().x;
    Sequence* seq = Tweens::sequence();
    seq->setTarget(&object);
    if (delay > 0) seq->appendInterval(delay);
    seq->appendCallback([objectRef, rectRef, place, offset] {
        if (GameObject* o = objectRef.get()) o->setActive(true);
        if (RectTransform* r = rectRef.get()) {
            // The offset is in screen pixels whatever the parents' scale.
            r->anchoredPosition = place;
            r->setPosition(r->position() + Vector2{offset, 0});
        }
    });
    if (rect) {
        Tween* move = UiTweens::anchorPosTo(rect, place, seconds);
        if (outBack) move->setEase(Ease::OutBack);
        seq->append(move);
    }
    slot->slide = seq;
}

}  // namespace rl
