#include "ui/TutorialCanvasScript.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace rl {

RL_REGISTER_COMPONENT(TutorialCanvasScript)

void TutorialCanvasScript::describe(TypeBuilder<TutorialCanvasScript>& t) {
    t.field("fingerObject", &TutorialCanvasScript::fingerObject)
        .field("signObject", &TutorialCanvasScript::signObject)
        .field("textImageobject", &TutorialCanvasScript::textImageobject)
        .method("activate", &TutorialCanvasScript::activate)
        .method("deactivate", &TutorialCanvasScript::deactivate);
}

namespace {
RectTransform* rectOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<RectTransform>() : nullptr;
}
}  // namespace

void TutorialCanvasScript::awake() {
    rememberPlaces();
}

void TutorialCanvasScript::rememberPlaces() {
    if (placesKnown_) return;
    RectTransform* text = rectOf(textImageobject);
    RectTransform* sign = rectOf(signObject);
    if (!text || !sign) return;
    textPlace_ = text->anchoredPosition;
    signPlace_ = sign->anchoredPosition;
    placesKnown_ = true;
}

void TutorialCanvasScript::activate() {
    rememberPlaces();
    RectTransform* text = rectOf(textImageobject);
    RectTransform* sign = rectOf(signObject);
    if (!text || !sign) {
        Log::warning("TutorialCanvasScript on " + name() + ": textImageobject and signObject need a RectTransform");
        return;
    }
    // A slide-out still running would hide the banner when it ends.
    Tweens::kill(text);
    Tweens::kill(sign);
    // The authored places, not where a previous slide-out left them.
    text->anchoredPosition = textPlace_;
    sign->anchoredPosition = signPlace_;
    const Vector2 textScreen = text->position();
    text->setPosition(textScreen - Vector2{0, slideDistance});
    sign->setPosition({sign->position().x, textScreen.y - slideDistance});
    UiTweens::anchorPosTo(text, textPlace_, textInSeconds)->setEase(Ease::OutBack);
    UiTweens::anchorPosTo(sign, signPlace_, signInSeconds)->setEase(Ease::OutBack);
}

void TutorialCanvasScript::deactivate() {
    RectTransform* text = rectOf(textImageobject);
    RectTransform* sign = rectOf(signObject);
    if (!text || !sign) {
        Log::warning("TutorialCanvasScript on " + name() + ": textImageobject and signObject need a RectTransform");
        if (GameObject* o = gameObject()) o->setActive(false);
        return;
    }
    Tweens::kill(text);
    Tweens::kill(sign);
    const Vector2 textScreen = text->position();
    UiTweens::positionTo(text, textScreen - Vector2{0, slideDistance}, outSeconds);
    Ref<GameObject> banner = gameObject();
    UiTweens::positionTo(sign, {sign->position().x, textScreen.y - slideDistance}, outSeconds)->onComplete([banner] {
        if (GameObject* o = banner.get()) o->setActive(false);
    });
}

}  // namespace rl
