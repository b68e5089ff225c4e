// Every delay here is in scaled game time: the result screen plays at a time scale of 0.1, so each second lasts ten.
#include "ui/MissionCompleteScreen.h"

#include <initializer_list>
#include <utility>

#include "platform/scene/ObjectOf.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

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

float screenWidth() {
    return Canvas::screenSize().x;
}

}  // namespace

void MissionCompleteScreen::open(const std::string& score, const std::string& caption, int levelMoney) {
    if (Text* counter = deathCounter.get()) counter->text = score;
    if (GameObject* canvas = missionCompleteCanvas.get()) canvas->setActive(true);
    if (Text* c = missionCaption.get()) c->text = caption;

    enableGraphic(clearOnImage.get(), false);
    enableGraphic(clearOnImageCentral.get(), false);
    for (GameObject* o : {objectOf(continueButton), objectOf(replayButton), deathIcon.get(), moneyIcon.get()})
        setScale(o, 0);
    enableGraphic(deathCounter.get(), false);
    enableGraphic(moneyCounter.get(), false);
    for (Image* i : {BGGlow.get(), Sparkles.get(), StarsBG.get(), star1.get(), star2.get(), star3.get()})
        enableGraphic(i, false);
    if (GameObject* chevron = Shevron.get()) chevron->setActive(false);
    // A dark veil: the white captions and buttons read over any scene behind, also a sunlit or fogged one.
    if (Image* fade = fadeImage.get()) fade->color = Color{0.03f, 0.05f, 0.09f, 0};
    for (Image* i : {clearOnImage.get(), clearOnImageCentral.get()})
        if (i) UiTweens::fadeTo(i, 0, 0.01f);
    for (Image* i : {StarsBG.get(), star1.get(), star2.get(), star3.get(), BGGlow.get(), Sparkles.get()})
        if (i) UiTweens::fadeTo(i, 0, 0.001f);

    // The money panel waits one screen width to the right.
    if (GameObject* panel = moneyPanel.get()) {
        panel->setActive(true);
        if (auto* rect = panel->getComponent<RectTransform>())
            rect->anchoredPosition = rect->anchoredPosition + Vector2{screenWidth(), 0};
    }
    if (Text* value = moneyValue.get()) value->text = std::to_string(levelMoney);
    if (GameObject* o = objectOf(moneyContinueButton)) o->setActive(false);
    if (Button* x3 = moneyX3Button.get()) {
        x3->interactable = true;
        x3->gameObject()->setActive(false);
    }
}

void MissionCompleteScreen::dropTitle(std::function<void()> arrived) {
    RectTransform* title = titleImage ? titleImage->gameObject()->getComponent<RectTransform>() : nullptr;
    if (!title) {
        later(0.15f, std::move(arrived));
        return;
    }
    const Vector2 place = title->anchoredPosition;
    title->anchoredPosition = place + Vector2{0, 1000};
    Sequence* drop = Tweens::sequence();
    drop->setTarget(title);
    drop->appendInterval(0.1f);
    drop->append(UiTweens::anchorPosTo(title, place, 0.05f)->setEase(Ease::Linear));
    drop->onComplete(std::move(arrived));
}

void MissionCompleteScreen::playArrival(int overalLevels, bool threeStars) {
    if (Image* fade = fadeImage.get()) UiTweens::fadeTo(fade, 0.8f, 0.08f);
    later(0.08f, [chevronRef = Shevron] {
        GameObject* chevron = chevronRef.get();
        if (!chevron) return;
        chevron->setActive(true);
        setScale(chevron, 0);
        Tweens::scaleTo(chevron->transform(), 1.0f, 0.03f)->setEase(Ease::OutBack);
    });
    later(0.15f, [bgRef = StarsBG] {
        if (Image* bg = bgRef.get()) {
            bg->setEnabled(true);
            UiTweens::fadeTo(bg, 0.4f, 0.015f)->setEase(Ease::InCirc);
        }
    });
    const Ref<Image> stars[] = {star1, star2, star3};
    const int shown = threeStars ? 3 : 2;
    for (int i = 0; i < shown; ++i) {
        Ref<Image> star = stars[i];
        later(0.15f + 0.01f * static_cast<float>(i), [star] { popGraphic(star.get(), 5, 0.02f, 0.017f); });
    }
    later(0.25f, [clear = clearOnImage] { popGraphic(clear.get(), 50, 0.03f, 0.05f); });
    later(0.2f, [glowRef = BGGlow] {
        Image* glow = glowRef.get();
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
    later(0.3f, [sparklesRef = Sparkles] {
        if (Image* sparkles = sparklesRef.get()) {
            sparkles->setEnabled(true);
            UiTweens::fadeTo(sparkles, 1, 0.05f)->setEase(Ease::Linear);
        }
    });
    later(0.28f, [panelRef = moneyPanel] {
        GameObject* panel = panelRef.get();
        RectTransform* rect = panel ? panel->getComponent<RectTransform>() : nullptr;
        if (rect) UiTweens::anchorPosX(rect, rect->anchoredPosition.x - screenWidth(), 0.1f)->setEase(Ease::OutBack);
    });

    // The money buttons close the timeline; the first level ever offers no tripled reward.
    Ref<Button> x3 = moneyX3Button;
    Ref<Button> moneyContinue = moneyContinueButton;
    if (overalLevels > 1 && x3) {
        later(0.45f, [x3] {
            Button* b = x3.get();
            if (!b) return;
            b->gameObject()->setActive(true);
            setScale(b->gameObject(), 0);
            Tweens::scaleTo(b->transform(), 1.0f, 0.03f);
        });
    }
    if (Button* b = moneyContinue.get()) b->interactable = true;
    later(overalLevels == 1 ? 0.45f : 0.7f, [moneyContinue] {
        Button* b = moneyContinue.get();
        if (!b) return;
        b->gameObject()->setActive(true);
        Sequence* pop = Tweens::sequence();
        pop->append(Tweens::scaleTo(b->transform(), 1.0f, 0.2f));
        pop->append(Tweens::scaleTo(b->transform(), 1.1f, 0.2f)->setEase(Ease::OutBounce));
    });
    if (Text* label = moneyX3AdNotReadyLabel.get()) label->gameObject()->setActive(false);
}

void MissionCompleteScreen::hideMoney() {
    // The money screen closes whole: a button left behind would sit over the next panel's buttons.
    if (GameObject* panel = moneyPanel.get()) panel->setActive(false);
    if (GameObject* o = objectOf(moneyContinueButton)) o->setActive(false);
    if (GameObject* o = objectOf(moneyX3Button)) o->setActive(false);
    if (GameObject* o = objectOf(moneyX3AdNotReadyLabel)) o->setActive(false);
}

void MissionCompleteScreen::makeRoomForUnlock() {
    later(0.05f, [chevronRef = Shevron] {
        if (GameObject* chevron = chevronRef.get()) Tweens::scaleTo(chevron->transform(), 0.0f, 0.025f);
    });
    later(0.05f, [clearRef = clearOnImage] {
        if (Image* clear = clearRef.get()) UiTweens::fadeTo(clear, 0, 0.15f);
    });
}

bool MissionCompleteScreen::hasCentralClear() const {
    return static_cast<bool>(clearOnImageCentral);
}

void MissionCompleteScreen::popCentralClear() {
    Image* central = clearOnImageCentral.get();
    if (!central) return;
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
}

void MissionCompleteScreen::showContinue(float delay) {
    Ref<Button> cont = continueButton;
    if (Button* b = cont.get()) setScale(b->gameObject(), 0);
    later(delay, [cont] {
        if (Button* b = cont.get()) {
            Sequence* s = Tweens::sequence();
            s->append(Tweens::scaleTo(b->transform(), 1.0f, 0.1f));
            s->setEase(Ease::InElastic);
        }
    });
}

void MissionCompleteScreen::dimForCosmetic() {
    if (GameObject* chevron = Shevron.get()) Tweens::scaleTo(chevron->transform(), 0, 0.015f)->setDelay(0.01f);
    if (Image* glow = BGGlow.get()) UiTweens::fadeTo(glow, 0, 0.015f)->setDelay(0.01f);
    if (Image* sparkles = Sparkles.get()) UiTweens::fadeTo(sparkles, 0, 0.015f)->setDelay(0.01f);
}

}  // namespace rl
