#include "ui/UnlockPanelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/AdvManager.h"
#include "ui/MissionCompleteScreen.h"
#include "ui/ScreenEffects.h"

namespace rl {

RL_REGISTER_COMPONENT(UnlockPanelController)

void UnlockPanelController::describe(TypeBuilder<UnlockPanelController>& t) {
    using U = UnlockPanelController;
    t.field("gameController", &U::gameController)
        .field("EquipUnlockButton", &U::EquipUnlockButton)
        .field("EquipUnlockRewardButton", &U::EquipUnlockRewardButton)
        .field("UnlockImageBG", &U::UnlockImageBG)
        .field("UnlockImage", &U::UnlockImage)
        .field("weaponUnlockBGGlowImage", &U::weaponUnlockBGGlowImage)
        .field("unlockPercentsLabel", &U::unlockPercentsLabel)
        .field("newItemLabel", &U::newItemLabel)
        .field("unlockNameLabel", &U::unlockNameLabel)
        .field("glowAnim1", &U::glowAnim1)
        .field("glowAnim2", &U::glowAnim2)
        .field("notReadyAdLabel", &U::notReadyAdLabel)
        .field("unlockSO", &U::unlockSO)
        .field("order", &U::order)
        .method("showGlowRings", &U::showGlowRings)
        .method("onEquipButton", &U::onEquipButton)
        .method("onRWEquipButton", &U::onRWEquipButton);
}

namespace {

void setActive(GameObject* o, bool active) {
    if (o) o->setActive(active);
}

template <class T>
void setActive(const Ref<T>& c, bool active) {
    if (T* component = c.get()) component->gameObject()->setActive(active);
}

std::string percentText(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

// Shown fully transparent, then opaque after 0.1 s over 0.1 s.
void fadeInWhite(Image* image) {
    if (!image) return;
    image->gameObject()->setActive(true);
    Tweens::kill(image);
    image->color = Color{1, 1, 1, 0};
    UiTweens::fadeTo(image, 1, 0.1f)->setDelay(0.1f);
}

}  // namespace

void UnlockPanelController::Init(int index, const UnlockSO* item, float startValue, float endValue) {
    unlockSO = item ? *item : UnlockSO{};
    order = index;

    setActive(glowAnim1.get(), false);
    setActive(glowAnim2.get(), false);
    setActive(EquipUnlockRewardButton.get(), false);
    setActive(EquipUnlockButton.get(), false);
    setActive(notReadyAdLabel, false);
    setActive(UnlockImageBG, false);
    setActive(UnlockImage, false);
    setActive(unlockNameLabel.get(), false);

    if (Image* picture = UnlockImage.get()) picture->sprite = unlockSO.iconSprite;
    if (Image* silhouette = UnlockImageBG.get()) silhouette->sprite = unlockSO.lockedSprite;
    fadeInWhite(UnlockImageBG.get());
    fadeInWhite(UnlockImage.get());
    updateUnlockCounterUI(startValue);

    // The result screen's chevron, glow and sparkles give the stage to the item.
    if (GameControllerScript* gc = gameController.get()) gc->missionComplete->dimForCosmetic();

    Ref<UnlockPanelController> self(this);
    Tweens::floatTo(startValue, endValue, 0.15f,
                    [self](float v) {
                        if (UnlockPanelController* p = self.get()) p->updateUnlockCounterUI(v);
                    })
        ->setTarget(this)
        ->setDelay(0.15f);

    if (endValue >= 1) {
        if (GameObject* name = unlockNameLabel.get()) {
            if (Text* text = name->getComponent<Text>()) text->text = unlockSO.unlockName;
            popIn(name, 0.25f, Ease::OutBack);
        }
        popIn(EquipUnlockRewardButton.get(), 0.35f, Ease::OutQuad);
        if (Image* glow = weaponUnlockBGGlowImage.get()) {
            glow->gameObject()->setActive(true);
            Transform& t = glow->transform();
            Tweens::kill(&t);
            t.setLocalScale(Vector3::zero());
            Tweens::scaleTo(t, 1, 0.1f)->setEase(Ease::OutBounce)->setDelay(0.01f);
        }
        if (Engine* engine = Engine::current()) engine->scheduler().invoke(this, "showGlowRings", 0.25f);
        continueDelay_ = continueDelayWon;
    } else {
        setActive(EquipUnlockButton.get(), false);
        setActive(unlockNameLabel.get(), false);
        continueDelay_ = continueDelayPlain;
    }

    GameControllerScript* gc = gameController.get();
    if (Button* next = gc ? gc->missionComplete->continueButton.get() : nullptr)
        Tweens::scaleTo(next->transform(), 1, 0.1f)->setDelay(continueDelay_)->setEase(Ease::InElastic);
}

void UnlockPanelController::updateUnlockCounterUI(float value) {
    value = std::min(value, 1.0f);
    if (Image* picture = UnlockImage.get()) picture->setFillAmount(value);
    if (Text* label = unlockPercentsLabel.get()) label->text = percentText(value);
}

void UnlockPanelController::popIn(GameObject* object, float wait, Ease ease) {
    if (!object) return;
    Transform& t = object->transform();
    Tweens::kill(&t);
    const Vector3 scale = t.localScale();
    Ref<GameObject> keep(object);
    Sequence* pop = Tweens::sequence();
    pop->setTarget(object);
    pop->append(Tweens::scaleTo(t, Vector3::zero(), 0.01f));
    pop->appendCallback([keep] {
        if (GameObject* o = keep.get()) o->setActive(true);
    });
    pop->appendInterval(wait);
    pop->append(Tweens::scaleTo(t, scale, 0.05f)->setEase(ease));
}

void UnlockPanelController::showGlowRings() {
    ScreenEffects::showGlowRings(glowAnim1.get(), glowAnim2.get());
}

void UnlockPanelController::onRWEquipButton() {
    GameControllerScript* gc = gameController.get();
    AdvManager* ads = gc ? gc->advManager.get() : nullptr;
    if (ads && ads->isRewardedVideoAvailable()) {
        if (unlockSO.type != UnlockType::Decal && unlockSO.type != UnlockType::Helmet) {
            Log::error("UnlockPanelController: item at catalogue position " + std::to_string(order) +
                       " is neither a decal nor a helmet; no video to take it with");
            return;
        }
        gc->currentRewardedAdContext = unlockSO.type == UnlockType::Decal ? RewardedAdContext::UseUnlockDecalFromLevel
                                                                          : RewardedAdContext::UseUnlockHelmetFromLevel;
        ads->showRewardedByContext();
        return;
    }
    ScreenEffects::flashLabel(notReadyAdLabel.get());
    Log::info("RewardedVideoNotReady");
}

}  // namespace rl
