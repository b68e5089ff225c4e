// The end of a won level: the end-level camera, slow motion, the score and the mission-complete screen's timeline,
// and the weapon-slot-1 unlock meter shown after the money is paid. Every delay here is in scaled game time, so at
// the screen's time scale of 0.1 each second lasts ten.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "actors/CoastGuardShipController.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"

#include "actors/CoastGuardShipController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerMC.h"
#include "stage/StageController.h"
#include "ui/BaseCanvasController.h"
#include "weapons/CopterScript.h"

namespace rl {

namespace {

// A call after `delay` scaled seconds.
void later(float delay, std::function<void()> fn) {
    Tweens::delayedCall(delay, std::move(fn), false);
}

void enableGraphic(Graphic* g, bool enabled) {
    if (g) g->setEnabled(enabled);
}

void setScale(GameObject* o, float s) {
    if (o) o->transform().setLocalScale(Vector3{s, s, s});
}

template <class T>
GameObject* objectOf(const Ref<T>& c) {
    T* component = c.get();
    return component ? component->gameObject() : nullptr;
}

// Enabled at `fromScale`, then scaled to 1 in scaleTime together with a fade to 1 in fadeTime (InCirc).
void popGraphic(Graphic* g, float fromScale, float scaleTime, float fadeTime) {
    if (!g) return;
    g->setEnabled(true);
    setScale(g->gameObject(), fromScale);
    Sequence* s = Tweens::sequence();
    s->setTarget(g);
    s->append(UiTweens::fadeTo(g, 1, fadeTime)->setEase(Ease::InCirc));
    s->join(Tweens::scaleTo(g->transform(), 1.0f, scaleTime)->setEase(Ease::Linear));
}

// Scales to zero at once, then back to its own scale after `wait` (OutBack).
void popIn(GameObject* o, float wait) {
    if (!o) return;
    const Vector3 own = o->transform().localScale();
    Sequence* s = Tweens::sequence();
    s->append(Tweens::scaleTo(o->transform(), 0.0f, 0.01f));
    s->appendInterval(wait);
    s->append(Tweens::scaleTo(o->transform(), own, 0.05f)->setEase(Ease::OutBack));
}

float screenWidth() {
    return Canvas::screenSize().x;
}

}  // namespace

void LevelController::startEndLevelVisual() {
    playCompletionSequence();
}

void LevelController::lightHaptic() {
    if (ServiceHub* hub = ServiceHub::current()) hub->haptics().play(HapticPattern::Soft);
}

void LevelController::placeEndLevelCamera() {
    Camera* endCam = endLevelCamera.get();
    if (Camera* cam = mainCamera.get()) cam->gameObject()->setActive(false);
    if (!endCam) return;
    Transform& t = endCam->transform();
    Vector3 authoredPos = t.position();
    Quaternion authoredRot = t.rotation();
    endCam->gameObject()->setActive(true);
    if (levelType == LevelType::Common) {
        if (CopterScript* copter = currentCopterScript.get()) copter->setPropellers(true, 1);
        if (GameObject* r = rig()) t.setPositionAndRotation(r->transform().position(), r->transform().rotation());
    } else if (levelType == LevelType::BackView) {
        const StageController* stage = currentStageController.get();
        Camera* cam = mainCamera.get();
        if (cam && stage && (stage->stageType == StageType::FlyOver || stage->stageType == StageType::StaticShoot))
            t.setPositionAndRotation(cam->transform().position(), cam->transform().rotation());
    } else if (CoastGuardShipController* boat = levelType == LevelType::Boat ? ship() : nullptr) {
        // From the gun's view back to where the level was first seen, the crew back at the gun.
        if (GameObject* from = boat->shootCamPosition.get())
            t.setPositionAndRotation(from->transform().position(), from->transform().rotation());
        if (GameObject* to = boat->startCamPosition.get()) {
            authoredPos = to->transform().position();
            authoredRot = to->transform().rotation();
        }
        boat->showBlueManHideHands();
    }
    Tweens::rotateToQuaternion(t, authoredRot, 0.1f)->setEase(Ease::InOutExpo);
    Tweens::moveTo(t, authoredPos, 0.3f)->setEase(Ease::OutCirc);
    endCam->depth = 10;
}

void LevelController::playCompletionSequence() {
    placeEndLevelCamera();
    Time::setTimeScale(0.1f);
    Time::setFixedDeltaTime(0.02f * Time::timeScale());

    // The score covers every stage: all soldiers and every prop, whatever counts for a stage's progress.
    int all = 0, killed = 0;
    for (int i = 0; i < stageCount(); ++i) {
        const StageController* stage = stageAt(i);
        if (!stage) continue;
        all += stage->redMansOveral() + stage->buildingsOveral();
        killed += stage->redMansKilled() + stage->buildingsKilled();
    }
    const float ratio = static_cast<float>(killed) / static_cast<float>(all);
    Log::debug("moneyRatio:" + std::to_string(ratio));
    show3Stars = killed == all;
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    // A level without targets (NaN) pays nothing.
    gc->levelMoney = std::isnan(ratio) ? 0 : static_cast<int>(std::floor(ratio * 100));
    if (Text* counter = gc->deathCounter.get()) counter->text = std::to_string(killed) + "/" + std::to_string(all);

    if (GameObject* canvas = gc->missionCompleteCanvas.get()) canvas->setActive(true);
    const PlayerMC* player = gc->playerMC.get();
    const int levels = player ? player->overalLevelsCount : 0;
    if (Text* caption = gc->missionCaption.get()) {
        const ActControllerScript* act = gc->currentActController.get();
        const bool plain = (act && act->isTutorialAct) || levelType == LevelType::Boat;
        caption->text = plain ? "MISSION" : "MISSION " + std::to_string(levels - 1);
    }
    resetMissionCompleteScreen();

    // The title drops in from 1000 units above, then the timeline starts.
    RectTransform* title = gc->titleImage ? gc->titleImage->gameObject()->getComponent<RectTransform>() : nullptr;
    Ref<LevelController> self = this;
    if (!title) {
        later(0.15f, [self] {
            if (LevelController* l = self.get()) l->onMissionCompleteUIArived();
        });
        return;
    }
    const Vector2 place = title->anchoredPosition;
    title->anchoredPosition = place + Vector2{0, 1000};
    Sequence* drop = Tweens::sequence();
    drop->setTarget(title);
    drop->appendInterval(0.1f);
    drop->append(UiTweens::anchorPosTo(title, place, 0.05f)->setEase(Ease::Linear));
    drop->onComplete([self] {
        if (LevelController* l = self.get()) l->onMissionCompleteUIArived();
    });
}

void LevelController::resetMissionCompleteScreen() {
    GameControllerScript* gc = gameController.get();
    enableGraphic(gc->clearOnImage.get(), false);
    enableGraphic(gc->clearOnImageCentral.get(), false);
    for (GameObject* o : {objectOf(gc->continueButton), objectOf(gc->replayButton), gc->deathIcon.get(),
                          gc->moneyIcon.get()})
        setScale(o, 0);
    enableGraphic(gc->deathCounter.get(), false);
    enableGraphic(gc->moneyCounter.get(), false);
    for (Image* i : {gc->BGGlow.get(), gc->Sparkles.get(), gc->StarsBG.get(), gc->star1.get(), gc->star2.get(),
                     gc->star3.get()})
        enableGraphic(i, false);
    if (GameObject* chevron = gc->Shevron.get()) chevron->setActive(false);
    if (Image* fade = gc->fadeImage.get()) fade->color = Color{1, 1, 1, 0};
    for (Image* i : {gc->clearOnImage.get(), gc->clearOnImageCentral.get()})
        if (i) UiTweens::fadeTo(i, 0, 0.01f);
    for (Image* i : {gc->StarsBG.get(), gc->star1.get(), gc->star2.get(), gc->star3.get(), gc->BGGlow.get(),
                     gc->Sparkles.get()})
        if (i) UiTweens::fadeTo(i, 0, 0.001f);

    // The money panel waits one screen width to the right.
    if (GameObject* panel = gc->moneyPanel.get()) {
        panel->setActive(true);
        if (auto* rect = panel->getComponent<RectTransform>())
            rect->anchoredPosition = rect->anchoredPosition + Vector2{screenWidth(), 0};
    }
    if (Text* value = gc->moneyValue.get()) value->text = std::to_string(gc->levelMoney);
    if (GameObject* o = objectOf(gc->moneyContinueButton)) o->setActive(false);
    if (Button* x3 = gc->moneyX3Button.get()) {
        x3->interactable = true;
        x3->gameObject()->setActive(false);
    }
    for (GameObject* o : {gc->glowAnim1.get(), gc->glowAnim2.get(), gc->UnlockWeaponPanel.get()})
        if (o) o->setActive(false);
    const BaseCanvasController* base = gc->baseCanvasController.get();
    if (GameObject* unlock = base ? base->unlockPanelController.get() : nullptr) unlock->setActive(false);
}

void LevelController::onMissionCompleteUIArived() {
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    const PlayerMC* player = gc->playerMC.get();
    const int levels = player ? player->overalLevelsCount : 0;
    Ref<LevelController> self = this;
    Ref<GameControllerScript> game = gc;
    auto haptic = [self](float at) {
        later(at, [self] {
            if (LevelController* l = self.get()) l->lightHaptic();
        });
    };

    if (Image* fade = gc->fadeImage.get()) UiTweens::fadeTo(fade, 0.8f, 0.08f);
    later(0.08f, [game] {
        GameControllerScript* g = game.get();
        GameObject* chevron = g ? g->Shevron.get() : nullptr;
        if (!chevron) return;
        chevron->setActive(true);
        setScale(chevron, 0);
        Tweens::scaleTo(chevron->transform(), 1.0f, 0.03f)->setEase(Ease::OutBack);
    });
    later(0.15f, [game] {
        GameControllerScript* g = game.get();
        if (Image* bg = g ? g->StarsBG.get() : nullptr) {
            bg->setEnabled(true);
            UiTweens::fadeTo(bg, 0.4f, 0.015f)->setEase(Ease::InCirc);
        }
    });
    const Ref<Image> stars[] = {gc->star1, gc->star2, gc->star3};
    const int shown = show3Stars ? 3 : 2;
    for (int i = 0; i < shown; ++i) {
        const float at = 0.15f + 0.01f * static_cast<float>(i);
        Ref<Image> star = stars[i];
        later(at, [star] { popGraphic(star.get(), 5, 0.02f, 0.017f); });
        haptic(0.17f + 0.01f * static_cast<float>(i));
    }
    later(0.25f, [game] {
        if (GameControllerScript* g = game.get()) popGraphic(g->clearOnImage.get(), 50, 0.03f, 0.05f);
    });
    haptic(0.28f);
    later(0.2f, [game] {
        GameControllerScript* g = game.get();
        Image* glow = g ? g->BGGlow.get() : nullptr;
        if (!glow) return;
        glow->setEnabled(true);
        Transform* t = &glow->transform();
        Ref<Image> keep = glow;
        UiTweens::fadeTo(glow, 1, 0.1f)->onComplete([keep, t] {
            if (!keep) return;
            Tweens::localRotateTo(*t, Vector3{0, 0, 360}, 5, RotateMode::LocalAxisAdd)
                ->setEase(Ease::Linear)
                ->setLoops(-1, LoopType::Incremental)
                ->setTarget(keep.get());
        });
    });
    later(0.3f, [game] {
        GameControllerScript* g = game.get();
        if (Image* sparkles = g ? g->Sparkles.get() : nullptr) {
            sparkles->setEnabled(true);
            UiTweens::fadeTo(sparkles, 1, 0.05f)->setEase(Ease::Linear);
        }
    });
    later(0.28f, [game] {
        GameControllerScript* g = game.get();
        GameObject* panel = g ? g->moneyPanel.get() : nullptr;
        RectTransform* rect = panel ? panel->getComponent<RectTransform>() : nullptr;
        if (rect)
            UiTweens::anchorPosX(rect, rect->anchoredPosition.x - screenWidth(), 0.1f)->setEase(Ease::OutBack);
    });

    // The money buttons close the timeline; the first level ever offers no tripled reward.
    Ref<Button> x3 = gc->moneyX3Button;
    Ref<Button> moneyContinue = gc->moneyContinueButton;
    if (levels > 1 && x3) {
        later(0.45f, [x3] {
            Button* b = x3.get();
            if (!b) return;
            b->gameObject()->setActive(true);
            setScale(b->gameObject(), 0);
            Tweens::scaleTo(b->transform(), 1.0f, 0.03f);
        });
    }
    if (Button* b = moneyContinue.get()) b->interactable = true;
    later(levels == 1 ? 0.45f : 0.7f, [moneyContinue] {
        Button* b = moneyContinue.get();
        if (!b) return;
        b->gameObject()->setActive(true);
        Sequence* pop = Tweens::sequence();
        pop->append(Tweens::scaleTo(b->transform(), 1.0f, 0.2f));
        pop->append(Tweens::scaleTo(b->transform(), 1.1f, 0.2f)->setEase(Ease::OutBounce));
    });

    for (Graphic* g : std::initializer_list<Graphic*>{gc->moneyX3AdNotReadyLabel.get(), gc->notReadyAdLabel.get(),
                                                      gc->CannonImage.get(), gc->CannonImageBG.get(),
                                                      gc->LaserImage.get(), gc->LaserImageBG.get()})
        if (g) g->gameObject()->setActive(false);
    for (GameObject* o : {gc->cannonNameLabel.get(), gc->laserNameLabel.get()})
        if (o) o->setActive(false);
    if (Button* b = gc->EquipWeaponRewardButton.get()) b->gameObject()->setActive(false);
    if (levels == 6) gc->showRateUs();
}

void LevelController::showWeaponUnlockPanel() {
    GameControllerScript* gc = gameController.get();
    GameObject* panel = gc ? gc->UnlockWeaponPanel.get() : nullptr;
    if (!panel) return;
    panel->setActive(true);
    if (auto* group = panel->getComponent<CanvasGroup>()) {
        group->alpha = 0;
        UiTweens::fadeTo(group, 1, 0.2f);
    }
}

void LevelController::updateWeaponCounterUI(float _value) {
    GameControllerScript* gc = gameController.get();
    if (!gc) return;
    gc->weaponImageUnlockCounter = _value;
    gc->updateWeaponUnlockCounter(1);
}

void LevelController::showWeapon1UnlockPanel() {
    GameControllerScript* gc = gameController.get();
    PlayerMC* player = gc ? gc->playerMC.get() : nullptr;
    if (!gc || !player) return;
    for (Image* img : {gc->CannonImage.get(), gc->CannonImageBG.get()})
        if (img) img->gameObject()->setActive(true);
    const int before = player->returnWeaponCurrentUnlockValue(1);
    if (Text* label = gc->weaponUnlockPercentsLabel.get()) label->text = std::to_string(before) + "%";
    if (Image* img = gc->CannonImage.get()) img->setFillAmount(static_cast<float>(before) / 100);
    gc->increaseWeaponUnlockCount(1);
    const int after = player->returnWeaponCurrentUnlockValue(1);

    const bool unlocked = after == 200;
    GameObject* nameLabel = gc->cannonNameLabel.get();
    GameObject* equip = objectOf(gc->EquipWeaponButton);
    if (nameLabel) nameLabel->setActive(unlocked);
    if (equip) equip->setActive(unlocked);
    if (unlocked) {
        popIn(nameLabel, 0.15f);
        popIn(equip, 0.2f);
    }
    const float continueDelay = unlocked ? 0.3f : 0.15f;

    Ref<GameControllerScript> game = gc;
    later(0.05f, [game] {
        GameControllerScript* g = game.get();
        if (GameObject* chevron = g ? g->Shevron.get() : nullptr)
            Tweens::scaleTo(chevron->transform(), 0.0f, 0.025f);
    });
    later(0.05f, [game] {
        GameControllerScript* g = game.get();
        if (Image* clear = g ? g->clearOnImage.get() : nullptr) UiTweens::fadeTo(clear, 0, 0.15f);
    });

    // The meter counts up from the old value once the panel has faded in (on an unlock it runs on to 200).
    Ref<LevelController> self = this;
    later(0.1f, [self] {
        if (LevelController* l = self.get()) l->showWeaponUnlockPanel();
    });
    later(0.2f, [self, before, after] {
        LevelController* l = self.get();
        if (!l) return;
        Tweens::floatTo(static_cast<float>(before), static_cast<float>(after), 0.15f, [self](float v) {
            if (LevelController* lc = self.get()) lc->updateWeaponCounterUI(v);
        })->setTarget(l);
    });

    if (Image* central = gc->clearOnImageCentral.get()) {
        central->setEnabled(true);
        setScale(central->gameObject(), 50);
        Ref<Image> keep = central;
        later(0.15f, [keep] {
            if (Image* c = keep.get()) {
                Sequence* s = Tweens::sequence();
                s->setTarget(c);
                s->append(Tweens::scaleTo(c->transform(), 1.0f, 0.03f));
                s->join(UiTweens::fadeTo(c, 1, 0.05f)->setEase(Ease::InCirc));
                s->setEase(Ease::Linear);
            }
        });
        later(0.28f, [self] {
            if (LevelController* l = self.get()) l->lightHaptic();
        });
    }

    Log::debug("ContinueButtonShow");
    Ref<Button> cont = gc->continueButton;
    if (Button* b = cont.get()) setScale(b->gameObject(), 0);
    later(continueDelay, [cont] {
        if (Button* b = cont.get()) {
            Sequence* s = Tweens::sequence();
            s->append(Tweens::scaleTo(b->transform(), 1.0f, 0.1f));
            s->setEase(Ease::InElastic);
        }
    });
}

}  // namespace rl
